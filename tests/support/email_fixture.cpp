/*
 * Encodes an e-mail in file order: the common header, two sized records, the item texts and the
 * trailer. Bytes first rejects combinations of optional fields that the layout cannot express,
 * then passes one CimWriter through all the parts; WriteTo saves the same bytes.
 */
#include "tests/support/email_fixture.h"

#include <stdexcept>

namespace dravlin::test {
namespace {

// Leaves the count to the caller, because its width varies: one byte for the first lists, two for
// the further ones.
void Recipients(CimWriter& file, const std::vector<EMailRecipient>& list) {
    for (const EMailRecipient& recipient : list) {
        file.String(recipient.name).String(recipient.address).U32(recipient.options);
    }
}

}  // namespace

std::string EMailFixture::Bytes() const {
    // Optional fields are known only by their position. Without the flags word, the count of the
    // further list would stand in its place and be read as flags.
    if (furtherPrimary && !flags) throw std::logic_error("further primary recipients need the flags word");
    if (withFurtherCopies && !sendOptions2)
        throw std::logic_error("further copy lists need the second send options byte");

    // A copy, since Bytes is const and the caller's file type must be overridden.
    CommonHeaderFields header = common;
    header.fileType = 1;
    CimWriter file;
    file.CommonHeader(header);

    file.BeginRecord().DateTime(created).DateTime(received).String(subject).String(authorName).String(authorAddress);
    file.U8(static_cast<uint8_t>(primary.size()));
    Recipients(file, primary);
    if (flags) file.U16(*flags);
    if (furtherPrimary) {
        file.U16(static_cast<uint16_t>(furtherPrimary->size()));
        Recipients(file, *furtherPrimary);
    }
    file.Bytes(messageHeaderTail).EndRecord();

    file.BeginRecord().U8(emailType).U8(static_cast<uint8_t>(copy.size()));
    Recipients(file, copy);
    file.U8(static_cast<uint8_t>(blindCopy.size()));
    Recipients(file, blindCopy);
    file.String(messageId).U32(options).U8(sendOptions).DateTime(release).DateTime(expiration).String(inReplyTo);
    file.U8(static_cast<uint8_t>(items.size()));
    for (const EMailItem& item : items) {
        // An explicit size changes only what the header claims; the text written below keeps its
        // real length.
        file.U8(item.itemId).U32(item.size.value_or(static_cast<uint32_t>(item.text.size())));
        file.String(item.subject).String(item.fileName).U8(item.itemType).U32(item.directoryId).String(item.pathName);
    }
    if (sendOptions2) file.U8(*sendOptions2);
    if (withFurtherCopies) {
        file.U16(static_cast<uint16_t>(furtherCopy.size()));
        Recipients(file, furtherCopy);
        file.U16(static_cast<uint16_t>(furtherBlindCopy.size()));
        Recipients(file, furtherBlindCopy);
    }
    file.Bytes(emailHeaderTail).EndRecord();

    for (const EMailItem& item : items) {
        // Texts follow each other in item order with no separator, so a reader places each by
        // adding up the sizes before it: after a first text of 28 bytes, the next starts 28 bytes
        // further on. Items of other types add nothing, whatever size they claim.
        if (item.itemType == 0 || item.itemType == 5) file.Bytes(item.text);
    }
    file.Bytes(trailer);
    return file.Bytes();
}

void EMailFixture::WriteTo(const std::string& path) const {
    CimWriter().Bytes(Bytes()).WriteTo(path);
}

}  // namespace dravlin::test
