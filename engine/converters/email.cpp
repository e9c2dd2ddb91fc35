#include "engine/converters/email.h"

#include "dravlinw.h"
#include "engine/body_filter.h"
#include "engine/email_records.h"
#include "engine/line_writers.h"
#include "engine/message_model.h"

namespace dravlin::engine {
namespace {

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

void WriteRecipientBlocks(Engine& engine, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        const Recipient& recipient = list.entries[i];
        WriteLabelLine(engine, " Recipient Name    = ", recipient.name.text);
        WriteLabelLine(engine, " Recipient Address = ", recipient.address.text);
        engine.output.Printf("%s Recipient Options = %08lX\n", engine.margin.c_str(),
                             static_cast<unsigned long>(recipient.options));
    }
}

void WriteMessageHeaderBlock(Engine& engine, const MessageHeader& header) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%sMessage Header info:\n", margin);
    WriteDateLine(engine, "Creation Date      = ", header.creationDate, "\n");
    WriteDateLine(engine, "Receipt  Date      = ", header.receiptDate, "\n");
    WriteLabelLine(engine, "Subject            = ", header.subject.text);
    WriteLabelLine(engine, "Author Name        = ", header.authorName.text);
    WriteLabelLine(engine, "Author Address     = ", header.authorAddress.text);
    engine.output.Printf("%sPrimary Recipients = %d ---------------\n", margin,
                         static_cast<int>(header.primary.count + header.furtherPrimary.count));
    WriteRecipientBlocks(engine, header.primary);
    WriteRecipientBlocks(engine, header.furtherPrimary);
    if (header.hasFlags) engine.output.Printf("%sFlags              = %04X\n", margin, header.flags);
}

void WriteContentsItemBlock(Engine& engine, const ContentsItem& item) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("%s Item ID           = %d\n", margin, item.itemId);
    engine.output.Printf("%s Item Size         = %lu\n", margin, static_cast<unsigned long>(item.size));
    WriteLabelLine(engine, " Subject           = ", item.subject.text);
    WriteLabelLine(engine, " File Name, if file= ", item.fileName.text);
    engine.output.Printf("%s Item Type         = %d, %s\n", margin, item.itemType, ItemTypeName(item.itemType));
    engine.output.Printf("%s Directory ID (MAC)= %lu\n", margin, static_cast<unsigned long>(item.directoryId));
    WriteLabelLine(engine, " Path Name, if file= ", item.pathName.text);
}

void WriteEMailHeaderBlock(Engine& engine, const EMailHeader& header) {
    const char* margin = engine.margin.c_str();
    engine.output.Printf("\n%sE-Mail Header info:\n", margin);
    engine.output.Printf("%sE-Mail type        = %d, %s\n", margin, header.type, EMailTypeName(header.type));
    engine.output.Printf("%sCopy Recipients    = %d ---------------\n", margin,
                         static_cast<int>(header.copy.count + header.furtherCopy.count));
    WriteRecipientBlocks(engine, header.copy);
    WriteRecipientBlocks(engine, header.furtherCopy);
    engine.output.Printf("%sBlind Copy Recip.  = %d ---------------\n", margin,
                         static_cast<int>(header.blindCopy.count + header.furtherBlindCopy.count));
    WriteRecipientBlocks(engine, header.blindCopy);
    WriteRecipientBlocks(engine, header.furtherBlindCopy);
    WriteLabelLine(engine, "Message ID         = ", header.messageId.text);
    engine.output.Printf("%sOptions            = %08lX\n", margin, static_cast<unsigned long>(header.options));
    if (header.hasSendOptions2) {
        engine.output.Printf("%sSend Options       = %02X%02X\n", margin, header.sendOptions2, header.sendOptions);
    } else {
        engine.output.Printf("%sSend Options       = %02X\n", margin, header.sendOptions);
    }
    WriteDateLine(engine, "Release Date       = ", header.releaseDate, "\n");
    WriteDateLine(engine, "Expiration Date    = ", header.expirationDate, "\n");
    WriteLabelLine(engine, "In reply to        = ", header.inReplyTo.text);
    engine.output.Printf("%sNumber of contents = %d\n", margin, static_cast<int>(header.contents.count));
    for (size_t i = 0; i < header.contents.count; ++i) WriteContentsItemBlock(engine, header.contents.entries[i]);
}

void WriteColumnLines(Engine& engine, const char* label, const RecipientList& list) {
    for (size_t i = 0; i < list.count; ++i) {
        WriteColumnLine(engine, label, list.entries[i].name.text, list.entries[i].address.text);
    }
}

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
            if (status != STATUS_OK) break;
            WriteBodySection(engine, body.Text(), flags);
        }
    }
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
    if (email.contents.count > 0) {
        Body first = ReadItemBody(file, model, email.contents.entries[0]);
        if (first.Status() != STATUS_OK) return first.Status();
        body = FormBody(engine, first.Text(), flags);
    }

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

    row.body = {};
    const RecipientList* const lists[] = {&message.primary,   &message.furtherPrimary, &email.copy,
                                          &email.furtherCopy, &email.blindCopy,        &email.furtherBlindCopy};
    for (const RecipientList* list : lists) {
        for (size_t i = (list == &message.primary) ? 1 : 0; i < list->count; ++i) {
            row.to = list->entries[i].name.text;
            row.toId = list->entries[i].address.text;
            WriteCsvRow(engine, row);
        }
    }
    return STATUS_OK;
}

}  // namespace dravlin::engine
