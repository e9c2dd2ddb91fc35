/*
 * Builds three e-mails in memory: an outgoing one, a received one and a filed reply in an older
 * layout. For each, EMailSamples fills in an EMailFixture, with Text and Attached making its
 * items, then calls SetCommon to copy the shared fields into the common header, and last Sample to
 * turn the fixture into bytes. That order matters, because neither step sees a field that is set
 * after it. The files sent along are only described, by name, size and path; their contents are
 * not part of the samples.
 */
#include "tools/fixtures/email_fixture.h"
#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

using test::CimDate;
using test::Date;
using test::EMailFixture;
using test::EMailItem;
using test::EMailRecipient;

// The common header repeats what the message header says, as CIM writes it.
void SetCommon(EMailFixture& mail, uint32_t presentation) {
    // These are copies, so the dates, subject and author must be set before the call; changing one
    // later would make the two headers disagree.
    mail.common.created = mail.created;
    mail.common.received = mail.received;
    // The one value that is not copied from the message: the callers pass 0, or 0x80000000 for a
    // message not read yet.
    mail.common.presentation = presentation;
    mail.common.subject = mail.subject;
    mail.common.creatorName = mail.authorName;
    mail.common.creatorAddress = mail.authorAddress;
    mail.common.serviceName = "CompuServe Mail";
}

// An item that carries its text within the message. Size, file name and path keep their defaults,
// and the type is 0 unless the caller gives another, as the recipe does with 5 for its second
// text.
EMailItem Text(uint8_t itemId, const std::string& subject, const std::string& text, uint8_t type = 0) {
    EMailItem item;
    item.itemId = itemId;
    item.subject = subject;
    item.itemType = type;
    item.text = text;
    return item;
}

// An item that stands for a file: it has no text, and the size is simply what the caller states,
// as no file is opened to measure it. The file name serves as the subject too.
EMailItem Attached(uint8_t itemId, uint8_t type, uint32_t size, const std::string& fileName,
                   const std::string& pathName) {
    EMailItem item;
    item.itemId = itemId;
    item.size = size;
    item.subject = fileName;
    item.fileName = fileName;
    item.itemType = type;
    item.pathName = pathName;
    return item;
}

SampleFile Sample(const std::string& path, const EMailFixture& mail) {
    return {path, mail.Bytes()};
}

}  // namespace

std::vector<SampleFile> EMailSamples() {
    std::vector<SampleFile> samples;

    // An outgoing message with recipients in every list and two files sent along.
    EMailFixture budget;
    budget.created = Date(1996, 9, 12, 16, 42, 7);
    // An outgoing message was never delivered to this user, so both dates are the same.
    budget.received = Date(1996, 9, 12, 16, 42, 7);
    budget.subject = "Budget review, third quarter";
    budget.authorName = "Marguerite Olsson";
    budget.authorAddress = "74120,1337";
    budget.primary = {{"Tomas Berg", "74120,2001", 0}, {"Ingrid Lund", "74120,2002", 0}};
    budget.flags = 0x0001;
    budget.furtherPrimary = std::vector<EMailRecipient>{{"Per Holm", "INTERNET:per.holm@example.se", 0}};
    budget.emailType = 2;
    budget.copy = {{"Karin Ek", "74120,2010", 0}, {"Office manager", "74120,2011", 0}};
    budget.blindCopy = {{"Lars Nyberg", "74120,2020", 0}};
    budget.messageId = "OUT-1996-0912-03";
    budget.options = 0x00000010;
    budget.sendOptions = 0x01;
    budget.release = Date(1996, 9, 13, 8, 0, 0);
    budget.expiration.month = 0;  // never expires
    // The item IDs count from 1 in the order of the list, with the text first and the files after
    // it.
    budget.items = {
        Text(1, "Budget review",
             "Hello all,\r\n\r\n"
             "the figures for the third quarter are in. Travel stayed below the plan,\r\n"
             "but the new printers cost more than we hoped. The chart shows the months\r\n"
             "side by side; the spreadsheet has every account.\r\n\r\n"
             "  Travel      -12 %\r\n"
             "  Equipment   +31 %\r\n"
             "  Training     -4 %\r\n\r\n"
             "Please send your comments by Friday.\r\n\r\n"
             "Marguerite\r\n"),
        Attached(2, 2, 18244, "Q3CHART.GIF", "C:\\CIM\\DOWNLOAD\\Q3CHART.GIF"),
        Attached(3, 3, 40960, "Q3BUDGET.XLS", "C:\\CIM\\DOWNLOAD\\Q3BUDGET.XLS"),
    };
    budget.sendOptions2 = 0x00;
    // Goes with the two further copy lists below; the reply sets neither the flag nor the lists.
    budget.withFurtherCopies = true;
    budget.furtherCopy = {{"Finance desk", "INTERNET:finance@example.se", 0}};
    budget.furtherBlindCopy = {{"Archive", "74120,2099", 0}, {"Board secretary", "74120,2098", 0}};
    SetCommon(budget, 0);
    // The cabinet samples look the mails up by these names and throw std::logic_error when one is
    // missing, so a new name must be entered there too.
    samples.push_back(Sample("budget.plx", budget));

    // A received message in Windows ANSI, with a text object and a photograph.
    EMailFixture recipe;
    recipe.created = Date(1997, 10, 4, 11, 5, 30);
    recipe.received = Date(1997, 10, 4, 19, 12, 2);
    recipe.subject = "Recette de la tarte aux pommes";
    recipe.authorName = "Am\xE9lie C\xF4t\xE9";
    recipe.authorAddress = "75300,4410";
    // The name is split after the escape because e is a hex digit: "\xE9e" would be read as one
    // escape, too large for a char.
    recipe.primary = {{"Ren\xE9"
                       "e Beaulieu",
                       "75300,2112", 0},
                      {"Fran\xE7ois Tremblay", "75300,2113", 0}};
    recipe.flags = 0x0000;
    // A list that is given but empty, which is a different case from the reply below, where this
    // field is not set at all.
    recipe.furtherPrimary = std::vector<EMailRecipient>{};
    // The type follows the kind of message: 1 for this received one, 2 for the outgoing budget
    // mail and 3 for the filed reply.
    recipe.emailType = 1;
    recipe.copy = {
        {"Jos\xE9"
         "e Lavoie",
         "75300,2120", 0}};
    recipe.blindCopy = {};
    recipe.messageId = "IN-1997-1004-17";
    recipe.sendOptions = 0x00;
    recipe.release = recipe.created;
    recipe.expiration = Date(1997, 11, 4, 11, 5, 30);
    // The odd breaks in these literals all stand between a hex escape and a following c, d, e or
    // C, which the escape would otherwise swallow. The byte 0x92 is an apostrophe in Windows-1252
    // but a control character in ISO 8859-1, so this text shows whether a reader tells the two
    // apart.
    recipe.items = {
        Text(1, "Recette",
             "Ch\xE8re Ren\xE9"
             "e,\r\n\r\n"
             "voici la recette promise. Il faut six pommes, une p\xE2te bris\xE9"
             "e, du sucre\r\n"
             "et un peu de cannelle ; pas de cr\xE8me fra\xEE"
             "che, c\x92"
             "est plus l\xE9ger.\r\n\r\n"
             "\xAB Bon app\xE9tit \xBB, comme dirait ma grand-m\xE8re.\r\n\r\n"
             "Am\xE9lie\r\n"),
        Text(2, "Cuisson",
             "Cuire 40 minutes \xE0 200 \xB0"
             "C,\r\npuis laisser ti\xE9"
             "dir sur la grille.\r\n",
             5),
        Attached(3, 6, 23817, "TARTE.JPG", "C:\\CIM\\DOWNLOAD\\TARTE.JPG"),
    };
    recipe.sendOptions2 = 0x00;
    recipe.withFurtherCopies = true;
    recipe.furtherCopy = {{"Luc Gagnon", "INTERNET:luc.gagnon@example.ca", 0}};
    recipe.furtherBlindCopy = {};
    SetCommon(recipe, 0x80000000u);  // not read yet
    samples.push_back(Sample("recipe.plx", recipe));

    // A filed reply in the older layout: neither header has its optional fields.
    EMailFixture reply;
    reply.created = Date(1995, 3, 15, 9, 58, 41);
    reply.received = Date(1995, 3, 15, 10, 2, 0);
    reply.subject = "Re: Modem settings";
    reply.authorName = "Sysop Jim Hawkins";
    reply.authorAddress = "76711,500";
    reply.primary = {{"Marguerite Olsson", "74120,1337", 0}};
    // The flags, the further recipients and the second send options are deliberately not touched
    // from here on: setting one would take the sample out of the older layout.
    reply.emailType = 3;
    reply.messageId = "CAB-1995-0315-01";
    reply.sendOptions = 0x02;
    // Month 0 stands for no date, as in the budget mail's expiration, here for both dates.
    reply.release.month = 0;
    reply.expiration.month = 0;
    // Neither of the other two mails here has this ID, so the message answered cannot be found
    // among them.
    reply.inReplyTo = "OUT-1995-0314-09";
    // The text holds a doubled @@ and several & characters, which a converter has to treat with
    // care.
    reply.items = {Text(1, "Re: Modem settings",
                        "> My modem hangs up after the first minute.\r\n\r\n"
                        "Try the init string AT&F&C1&D2 and set the port speed to 9600;\r\n"
                        "the @@ sign in your old string started a command the modem did not know.\r\n"
                        "A text file with all settings is on its way.\r\n")};
    // Items may still be added here, since only Sample reads them.
    reply.items.push_back(Attached(2, 4, 2210, "SETTINGS.TXT", "C:\\CIM\\SUPPORT\\SETTINGS.TXT"));
    SetCommon(reply, 0);
    samples.push_back(Sample("reply.plx", reply));
    return samples;
}

}  // namespace dravlin::tools
