/*
 * Writes an e-mail from its EMailModel, either as a text block with a full or short header and its
 * content items, or as database rows, one for each recipient. Recipients come in three kinds,
 * primary, copy and blind copy, each split over a list and a further list that are output one
 * after the other. Bodies are fetched item by item through ReadItemBody and shaped by the body
 * filter. The text form writes every item it can reach, whereas the rows carry only the first.
 */
#include "engine/converters/email.h"

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/email_records.h"
#include "engine/line_buffer.h"
#include "engine/line_writers.h"
#include "engine/message_model.h"

namespace dravlin::engine {
namespace {

// The number comes from the file and may be anything; WriteTypeLine prints it beside the name, so
// an unknown type can still be told apart.
const char* EMailTypeName(uint8_t type) {
    switch (type) {
        case 0: return "untyped message";
        case 1: return "inbasket message";
        case 2: return "outbasket message";
        case 3: return "received cabinet message";
        case 4: return "unsent cabinet message";
        default: return "unknown";
    }
}

const char* ItemTypeName(uint8_t type) {
    switch (type) {
        case kTextMessage: return "Text message";
        case kGifFile: return "GIF file";
        case kBinaryFile: return "Binary file";
        case kTextFile: return "Text file";
        case kTextObject: return "Text object";
        case kJpegFile: return "JPEG file";
        case kMacBinaryFile: return "MAC binary file";
        default: return "unknown";
    }
}

// Only the first count entries are written, so an empty list leaves no output.
void WriteRecipientBlocks(Engine& engine, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        const Recipient& recipient = list.entries[i];
        WriteLabelLine(engine, " Recipient Name    = ", recipient.name.text);
        WriteLabelLine(engine, " Recipient Address = ", recipient.address.text);
        WriteHexLine(engine, " Recipient Options = ", recipient.options, 8);
    }
}

// Margin, label, the count of a list of recipients and a rule: "%s%s%d ---------------\n".
void WriteRecipientCountLine(Engine& engine, const char* label, const RecipientList& list,
                             const RecipientList& further) {
    LineBuffer line(engine.output);
    // The two counts are added because the blocks of both lists follow under this one line: 2 and
    // 3 recipients are announced as 5.
    line.Text(engine.margin).Text(label).Decimal(list.count + further.count).Text(" ---------------\n");
}

// Margin, label, a type's number and its name: "%s%s%d, %s\n".
void WriteTypeLine(Engine& engine, const char* label, uint8_t type, const char* name) {
    LineBuffer line(engine.output);
    line.Text(engine.margin).Text(label).Decimal(type).Text(", ").Text(name).Text("\n");
}

void WriteMessageHeaderBlock(Engine& engine, const MessageHeader& header) {
    WriteHeadingLine(engine, "Message Header info:");
    WriteDateLine(engine, "Creation Date      = ", header.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", header.receiptDate, "\n");
    WriteLabelLine(engine, "Subject            = ", header.subject.text);
    WriteLabelLine(engine, "Author Name        = ", header.authorName.text);
    WriteLabelLine(engine, "Author Address     = ", header.authorAddress.text);
    WriteRecipientCountLine(engine, "Primary Recipients = ", header.primary, header.furtherPrimary);
    WriteRecipientBlocks(engine, header.primary);
    WriteRecipientBlocks(engine, header.furtherPrimary);
    // The line is left out when the record did not hold the flags, rather than showing a zero that
    // was never stored.
    if (header.hasFlags) WriteHexLine(engine, "Flags              = ", header.flags, 4);
}

void WriteContentsItemBlock(Engine& engine, const ContentsItem& item) {
    WriteNumberLine(engine, " Item ID           = ", item.itemId);
    WriteNumberLine(engine, " Item Size         = ", item.size);
    WriteLabelLine(engine, " Subject           = ", item.subject.text);
    WriteLabelLine(engine, " File Name, if file= ", item.fileName.text);
    WriteTypeLine(engine, " Item Type         = ", item.itemType, ItemTypeName(item.itemType));
    WriteNumberLine(engine, " Directory ID (MAC)= ", item.directoryId);
    WriteLabelLine(engine, " Path Name, if file= ", item.pathName.text);
}

// Each count line must come directly before the blocks of its two lists, since those blocks do not
// say which kind of recipient they show. Send options are printed with the second byte in front:
// 0x01 and 0x20 appear as 0120, and as 20 alone when the second byte is absent.
void WriteEMailHeaderBlock(Engine& engine, const EMailHeader& header) {
    WriteHeadingLine(engine, "E-Mail Header info:");
    WriteTypeLine(engine, "E-Mail type        = ", header.type, EMailTypeName(header.type));
    WriteRecipientCountLine(engine, "Copy Recipients    = ", header.copy, header.furtherCopy);
    WriteRecipientBlocks(engine, header.copy);
    WriteRecipientBlocks(engine, header.furtherCopy);
    WriteRecipientCountLine(engine, "Blind Copy Recip.  = ", header.blindCopy, header.furtherBlindCopy);
    WriteRecipientBlocks(engine, header.blindCopy);
    WriteRecipientBlocks(engine, header.furtherBlindCopy);
    WriteLabelLine(engine, "Message ID         = ", header.messageId.text);
    WriteHexLine(engine, "Options            = ", header.options, 8);
    // "%sSend Options       = %02X%02X\n", the first byte only where the record holds it
    WriteHexLine(engine, "Send Options       = ",
                 header.hasSendOptions2 ? header.sendOptions2 << 8 | header.sendOptions : header.sendOptions,
                 header.hasSendOptions2 ? 4 : 2);
    WriteDateLine(engine, "Release Date       = ", header.releaseDate, "\n");
    WriteDateLine(engine, "Expiration Date    = ", header.expirationDate, "\n");
    WriteLabelLine(engine, "In reply to        = ", header.inReplyTo.text);
    WriteNumberLine(engine, "Number of contents = ", header.contents.count);
    // The item blocks follow their count and show only what the header says about each item; no
    // body is read here.
    for (size_t i = 0; i < header.contents.count; ++i) WriteContentsItemBlock(engine, header.contents.entries[i]);
}

// Repeats the label on each line, so every recipient can be read by itself and an empty list
// leaves no label behind.
void WriteColumnLines(Engine& engine, const char* label, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        WriteColumnLine(engine, label, list.entries[i].name.text, list.entries[i].address.text);
    }
}

// Mixes two headers: the subject is that of the common header, while author and creation date are
// those of the message header. The further lists use the same label as their first lists, so the
// split does not show in the output.
void WriteShortHeader(Engine& engine, const EMailModel& model) {
    const MessageHeader& message = model.message;
    const EMailHeader& email = model.email;
    engine.output.Write("\n");
    WriteLabelLine(engine, "Subject    : ", model.common.subject.text);
    engine.output.Write("\n");
    WriteColumnLines(engine, "To", message.primary);
    WriteColumnLines(engine, "To", message.furtherPrimary);
    WriteColumnLines(engine, "Copy to", email.copy);
    WriteColumnLines(engine, "Copy to", email.furtherCopy);
    WriteColumnLines(engine, "Blind Copy", email.blindCopy);
    WriteColumnLines(engine, "Blind Copy", email.furtherBlindCopy);
    WriteColumnLine(engine, "From", message.authorName.text, message.authorAddress.text);
    WriteDateLine(engine, "Created    : ", message.creationDate, "\n");
}

}  // namespace

// The records must hold an EMailModel, or std::get throws. Header and bodies are chosen
// independently by OPT_HEADER and OPT_MESSAGE; with neither, just the start and end of the block
// are written and the status is STATUS_OK.
uint16_t WriteEMailText(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<EMailModel>(file.records);
    WriteTextBlockStart(engine, flags, path.c_str(), FILE_TYPE_EMAIL);
    if ((flags & OPT_HEADER) && (flags & OPT_MAXHEADER)) {
        WriteCommonHeaderBlock(engine, model.common, "Common Header info:");
        WriteMessageHeaderBlock(engine, model.message);
        WriteEMailHeaderBlock(engine, model.email);
    } else if (flags & OPT_HEADER) {
        WriteShortHeader(engine, model);
    }
    uint16_t status = STATUS_OK;
    if (flags & OPT_MESSAGE) {
        // The items in turn, up to the first whose body cannot be read.
        for (const ContentsItem& item : model.email.contents) {
            Body body = ReadItemBody(file, model, item);
            status = body.Status();
            // Items already written stay in the output. With three items and the second
            // unreadable, the first is shown, the third is not tried and the second's status is
            // returned.
            if (status != STATUS_OK) break;
            WriteBodySection(engine, body.Text(), flags);
        }
    }
    // Also runs after a failed item, so the block is closed before the error is returned.
    WriteTextBlockEnd(engine, flags);
    return status;
}

// One row per recipient. The first row is the message's own and the only one with the body:
// it stays, with empty To columns, when the first primary list is empty, and with an empty
// body when the e-mail has no contents, so no message is missing from an export.
uint16_t WriteEMailRows(Engine& engine, MessageFile& file, const std::string& path, uint16_t flags) {
    const auto& model = std::get<EMailModel>(file.records);
    const MessageHeader& message = model.message;
    const EMailHeader& email = model.email;
    std::string_view body;
    // Only the first item supplies the body column; further items do not appear in the rows.
    // Without contents the view stays empty and no read is made.
    if (email.contents.count > 0) {
        Body first = ReadItemBody(file, model, email.contents.entries[0]);
        // Leaves before any row is written, so an e-mail with an unreadable first item adds
        // nothing to the export.
        if (first.Status() != STATUS_OK) return first.Status();
        body = FormBody(engine, first.Text(), flags);
    }

    // This one row serves all recipients: sender, subject and date are set once and repeat in each
    // line, while the To columns are replaced before each later write.
    CsvRow row;
    row.file = path.c_str();
    row.type = TypeName(FILE_TYPE_EMAIL);
    row.subject = model.common.subject.text;
    row.from = message.authorName.text;
    row.fromId = message.authorAddress.text;
    row.created = message.creationDate;
    row.body = body;
    if (message.primary.count > 0) {
        row.to = message.primary.entries[0].name.text;
        row.toId = message.primary.entries[0].address.text;
    }
    WriteCsvRow(engine, row);

    // Cleared after the first write, or the full body would be repeated for every further
    // recipient.
    row.body = {};
    const RecipientList* const lists[] = {&message.primary,   &message.furtherPrimary, &email.copy,
                                          &email.furtherCopy, &email.blindCopy,        &email.furtherBlindCopy};
    for (const RecipientList* list : lists) {
        // Entry 0 of the first primary list is already in the message's own row, so that list
        // starts at 1 and the others at 0. Two primary and one copy recipient give three rows; no
        // primary and two copy recipients also give three, the first with empty To columns. A
        // person named in two lists gets a row for each.
        for (size_t i = (list == &message.primary) ? 1 : 0; i < list->count; ++i) {
            row.to = list->entries[i].name.text;
            row.toId = list->entries[i].address.text;
            WriteCsvRow(engine, row);
        }
    }
    return STATUS_OK;
}

}  // namespace dravlin::engine
