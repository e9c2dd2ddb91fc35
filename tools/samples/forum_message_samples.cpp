/*
 * Builds three forum message files in memory as samples. A message starts as a ForumMessageFields
 * filled in by hand; SavedBy then copies part of it into the file's header, and Message turns the
 * whole into a path and its bytes. SavedBy reads the subject, the service name and the creation
 * date, so it has to run after those are set and before Message. Between them the samples cover a
 * reply without answers, the start of a thread in a file without the optional fields, and a text
 * with bytes above 0x7F.
 */
#include "tools/fixtures/forum_message_fixture.h"
#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

using test::Date;
using test::ForumMessageFields;

SampleFile Message(const std::string& path, const ForumMessageFields& fields) {
    return {path, test::ForumMessageFile(fields).Bytes()};
}

// The cabinet's own copy of the message's subject and service, saved by its owner.
void SavedBy(ForumMessageFields& fields, const std::string& owner, const std::string& ownerAddress,
             test::CimDate saved) {
    // Taken from the fields as they stand now: a subject changed after this call would leave the
    // header with the old one.
    fields.header.subject = fields.subject;
    fields.header.creatorName = owner;
    fields.header.creatorAddress = ownerAddress;
    fields.header.serviceName = fields.serviceName;
    fields.header.created = fields.created;
    // The header's received date is the time of saving, not fields.received: 7:16:02 against
    // 7:15:30 in the first sample.
    fields.header.received = saved;
}

}  // namespace

std::vector<SampleFile> ForumMessageSamples() {
    std::vector<SampleFile> samples;

    ForumMessageFields tomatoes;
    tomatoes.created = Date(1996, 5, 11, 20, 41, 7);
    tomatoes.received = Date(1996, 5, 12, 7, 15, 30);
    tomatoes.subject = "Blossom end rot on early tomatoes";
    tomatoes.authorName = "Hal Petersen";
    tomatoes.authorAddress = "71042,2206";
    tomatoes.recipientName = "Marguerite Olsson";
    tomatoes.recipientAddress = "74120,1337";
    tomatoes.options = 0x00000001;
    tomatoes.messageFlags = 0x0002;
    tomatoes.messageId = 318822;
    // The same number as threadId, so this is a direct answer to the message that began the
    // thread.
    tomatoes.parentId = 318790;
    tomatoes.nextSiblingId = 318840;
    // Zero stands for no child and has to agree with replies, which is 0 as well.
    tomatoes.firstChildId = 0;
    tomatoes.replies = 0;
    tomatoes.sectionId = 4;
    tomatoes.sectionName = "Vegetables";
    tomatoes.serviceName = "GARDEN";
    tomatoes.forumFlags = 0x01;
    tomatoes.threadId = 318790;
    tomatoes.forumName = "Gardening Forum";
    // This body ends in the byte 0x1A after its last line break; the other two samples end in the
    // line break.
    tomatoes.body =
        "Marguerite,\r\n\r\n"
        "The dark patches you describe are almost always blossom end rot. It is not a disease\r\n"
        "but a shortage of calcium in the fruit, and that usually comes from watering that goes\r\n"
        "from flood to drought and back again, not from a soil without calcium.\r\n\r\n"
        "@lWhat I do:\r\n"
        "  1. Mulch thickly once the soil is warm.\r\n"
        "  2. Water deeply twice a week, never a little every day.\r\n"
        "  3. Pick off the spoiled fruit; the later trusses come clean.@l\r\n\r\n"
        "The first fruit of the season suffer most, so do not give up on the plants.@bHal\r\n\x1A";
    SavedBy(tomatoes, "Marguerite Olsson", "74120,1337", Date(1996, 5, 12, 7, 16, 2));
    samples.push_back(Message("tomatoes.msg", tomatoes));

    ForumMessageFields modem;
    modem.created = Date(1994, 2, 27, 23, 5, 51);
    modem.received = Date(1994, 2, 28, 6, 40, 0);
    modem.subject = "14400 modem drops carrier";
    modem.authorName = "Dale Whitcomb";
    modem.authorAddress = "70511,3320";
    modem.recipientName = "All";
    modem.recipientAddress = "";
    modem.options = 0;
    modem.messageFlags.reset();  // an older file: no flags, no forum name
    modem.messageId = 77120;
    // No parent, and a threadId equal to messageId: this message begins its thread. It has
    // answers, so firstChildId is set and replies is 3.
    modem.parentId = 0;
    modem.nextSiblingId = 0;
    modem.firstChildId = 77131;
    modem.replies = 3;
    modem.sectionId = 2;
    modem.sectionName = "Modems & Comms";
    modem.serviceName = "IBMHW";
    modem.forumFlags = 0x00;
    modem.threadId = 77120;
    // Without a value, which is not the same as an empty name.
    modem.forumName.reset();
    modem.body =
        "Since I moved my new 14400 bps modem to the second serial port it drops the carrier after\r\n"
        "ten or fifteen minutes online, always in the middle of a download. The init string is\r\n"
        "AT&F&C1&D2 and the port is set to 19200. Has anyone seen this? Mail to 70511,3320 @@ any\r\n"
        "time, or answer here.\r\n\r\n"
        "Thanks, Dale\r\n";
    // Here the owner of the cabinet is the author; in the other two samples it is the recipient.
    SavedBy(modem, "Dale Whitcomb", "70511,3320", Date(1994, 2, 28, 6, 41, 15));
    samples.push_back(Message("modem.msg", modem));

    ForumMessageFields fromage;
    fromage.created = Date(1997, 12, 19, 15, 2, 33);
    fromage.received = Date(1997, 12, 20, 9, 45, 8);
    fromage.subject = "Re: Fromages pour No\xEBl";
    fromage.authorName = "Am\xE9lie Ch\xE2telain";
    fromage.authorAddress = "100421,1025";
    fromage.recipientName = "H\xE9l\xE8ne Beaulieu";
    fromage.recipientAddress = "75300,2112";
    fromage.options = 0x00000011;
    // Present with the value 0, unlike the flags of the modem message, which are absent.
    fromage.messageFlags = 0x0000;
    fromage.messageId = 2008317;
    fromage.parentId = 2008290;
    fromage.nextSiblingId = 0;
    fromage.firstChildId = 0;
    fromage.replies = 0;
    fromage.sectionId = 11;
    fromage.sectionName = "Cuisine r\xE9gionale";
    fromage.serviceName = "FOODFORUM";
    fromage.forumFlags = 0x10;
    fromage.threadId = 2008290;
    fromage.forumName = "Cooks Online";
    // Pieces without a line break at their end join into one long line, so a paragraph here is a
    // single line, where the other samples break theirs by hand.
    fromage.body =
        "H\xE9l\xE8ne,\r\n\r\n"
        "Pour le plateau de No\xEBl je prendrais un comt\xE9 de dix-huit mois, un brie de Meaux bien "
        "fait et un roquefort ; avec du pain aux noix, c'est tout. \xC0 c\xF4t\xE9, une "
        "salade tr\xE8s simple.\r\n\r\n"
        "Le \"vacherin\" est d\xE9licieux mais il faut le servir \xE0 la cuill\xE8re, chaud, "
        "au four.@bBonnes f\xEAtes !@bAm\xE9lie\r\n";
    SavedBy(fromage, "H\xE9l\xE8ne Beaulieu", "75300,2112", Date(1997, 12, 20, 9, 46, 0));
    samples.push_back(Message("fromage.msg", fromage));
    return samples;
}

}  // namespace dravlin::tools
