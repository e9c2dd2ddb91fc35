/*
 * Checks the mail writer by reading its output back with GMime, so that what counts is what a mail
 * program would see. A test takes a copy of one sample message, changes the fields it is about,
 * passes it to SerializeMessage with a time zone, and parses the resulting bytes. Where GMime's
 * reading would hide a difference, small helpers look at the raw header block instead: its names,
 * its characters and its line lengths. Other tests compare whole results with each other, such as
 * a message in memory with one held in a file, or the fingerprints and identities of two messages.
 * The tests share no state apart from GMime's own initialisation.
 */
#include "mail/mime_writer.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "mail/header_text.h"
#include "mail/mail_addresses.h"
#include "tests/support/engine_run.h"

namespace dravlin::mail {
namespace {

// Stores the year as an offset from 1970 in one byte, so 1996 becomes 26, and years from 1970 to
// 2225 fit. The initialiser runs from seconds up to the year, the reverse of the parameters.
// Nothing is checked or normalised here, which lets tests build times that do not exist, such as
// day 0 or hour 24.
engine::CimDateTime Cim(int year, int month, int day, int hours, int minutes, int seconds) {
    return engine::CimDateTime{static_cast<uint8_t>(seconds), static_cast<uint8_t>(minutes),
                               static_cast<uint8_t>(hours),   static_cast<uint8_t>(day),
                               static_cast<uint8_t>(month),   static_cast<uint8_t>(year - 1970)};
}

// For names that must be known: a missing zone fails the test with its name. A test that expects a
// name to be unknown has to call TimeZone::Named itself, as the check of "Not/AZone" does.
TimeZone Zone(const char* name) {
    std::optional<TimeZone> zone = TimeZone::Named(name);
    EXPECT_TRUE(zone.has_value()) << name;
    return *zone;
}

// The base that the tests copy and vary. They rely on its shape: the author is set, there is no
// Cc, and the one text part is at index 0, so an attachment pushed afterwards is parts[1]. The
// body has a line that starts with "From " and one with ">From ", the two that mbox quoting would
// alter.
MailMessage Sample() {
    MailMessage mail;
    mail.subject = "Fromages pour No\xC3\xABl";
    mail.from = MailAddress{"H\xC3\xA9l\xC3\xA8ne Martin", "76543.210@compuserve.com"};
    mail.to = {MailAddress{"All", ""}};
    mail.date = Cim(1996, 3, 9, 8, 12, 0);
    mail.messageId = "1001.4.cooking@forum.cim.invalid";
    mail.inReplyTo = "1000.4.cooking@forum.cim.invalid";
    mail.extraHeaders = {{"X-CIM-Forum", "Bakers' Corner"}, {"X-CIM-Section", "Pains r\xC3\xA9gionaux"}};
    mail.parts = {MailPart{MailPart::Kind::kText, "", "", "From the start\n>From a quote\ncaf\xC3\xA9\n"}};
    return mail;
}

// The message parsed back by GMime, as a mail client would read it.
struct Parsed {
    // Drops its references to the parser and the stream at once and owns the message alone. The
    // result is null when GMime finds no message in the bytes, hence the ASSERT_NE on it in tests
    // that feed hostile texts, and the check in the destructor.
    explicit Parsed(const std::string& bytes) {
        g_mime_init();
        GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
        GMimeParser* parser = g_mime_parser_new_with_stream(stream);
        message = g_mime_parser_construct_message(parser, nullptr);
        g_object_unref(parser);
        g_object_unref(stream);
    }
    ~Parsed() {
        if (message) g_object_unref(message);
    }
    // Gives an absent header and an empty one the same result, "". A test that must prove a header
    // absent therefore searches the raw bytes, as those for "Cc:" and "Date:" do.
    std::string Header(const char* name) const {
        const char* value = g_mime_object_get_header(GMIME_OBJECT(message), name);
        return value ? value : "";
    }
    // The FALSE asks GMime for decoded names, not encoded words, so results compare directly with
    // UTF-8 texts. The string GMime returns is the caller's to free, so it is copied first; a
    // null, as for a list without addresses, becomes "".
    std::string Addresses(GMimeAddressType type) const {
        char* text = internet_address_list_to_string(g_mime_message_get_addresses(message, type), nullptr, FALSE);
        std::string list = text ? text : "";
        g_free(text);
        return list;
    }
    GMimeMessage* message = nullptr;
};

TEST(MimeWriter, HeadersDecodeToTheTextsGiven) {
    const SerializedMessage written = SerializeMessage(Sample(), Zone("Europe/Paris"));
    // Non-ASCII goes out as encoded words only.
    for (const char c : written.bytes.substr(0, written.bytes.find("\n\n"))) {
        // The cast matters where char is signed: there the byte 0xC3 is -61, which is below 0x80
        // and would pass unnoticed.
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
    Parsed parsed(written.bytes);
    ASSERT_NE(parsed.message, nullptr);
    EXPECT_STREQ(g_mime_message_get_subject(parsed.message), "Fromages pour No\xC3\xABl");
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_FROM), "H\xC3\xA9l\xC3\xA8ne Martin <76543.210@compuserve.com>");
    // A recipient with a name but no address is written as a group without members, which is valid
    // in a To header and invents no address.
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_TO), "All: ;");
    EXPECT_STREQ(g_mime_message_get_message_id(parsed.message), "1001.4.cooking@forum.cim.invalid");
    // The raw header keeps its angle brackets, while g_mime_message_get_message_id returns the ID
    // without them. That is why the expected strings differ in form.
    EXPECT_EQ(parsed.Header("In-Reply-To"), "<1000.4.cooking@forum.cim.invalid>");
    // The message stores its direct parent and no longer chain, so References holds the same
    // single ID as In-Reply-To.
    EXPECT_EQ(parsed.Header("References"), "<1000.4.cooking@forum.cim.invalid>");
    EXPECT_EQ(parsed.Header("X-CIM-Section"), "Pains r\xC3\xA9gionaux");
    // The stored 08:12 is local time and stays 08:12. The zone adds the offset, +0100 for Paris in
    // March before summer time starts.
    EXPECT_EQ(parsed.Header("Date"), "Sat, 09 Mar 1996 08:12:00 +0100");
    GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
    // A message of one text part has that part as its body, with no multipart around it. Tests
    // that add an attachment find a multipart here instead.
    ASSERT_TRUE(GMIME_IS_TEXT_PART(body));
    EXPECT_STREQ(g_mime_object_get_content_type_parameter(body, "charset"), "utf-8");
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(body));
    // Neither line that begins with "From " or ">From " has gained a ">": the serialized message
    // carries no mbox quoting.
    EXPECT_STREQ(text, "From the start\n>From a quote\ncaf\xC3\xA9\n");
    g_free(text);
}

// The header block of a message, and the names of its headers in order.
std::string HeaderBlock(const std::string& bytes) {
    // Keeps the line feed of the last header, so every line of the block ends with one; the loops
    // over header lines depend on that. Without a blank line in the bytes, npos + 1 wraps to 0 and
    // the block is empty.
    return bytes.substr(0, bytes.find("\n\n") + 1);
}

std::vector<std::string> HeaderNames(const std::string& bytes) {
    std::vector<std::string> names;
    const std::string block = HeaderBlock(bytes);
    // Steps from line start to line start: for "To: a\nCc: b\n" the values are 0, 6 and then 12,
    // the size, which ends the loop. The block must end with a line feed, because a failed find
    // would give npos + 1 = 0 and start over.
    for (size_t start = 0; start < block.size(); start = block.find('\n', start) + 1) {
        // A line that begins with a blank or tab continues the header before it and has no name. A
        // line that a cabinet text managed to start would show up here as an additional name.
        if (block[start] != ' ' && block[start] != '\t')
            names.push_back(block.substr(start, block.find(':', start) - start));
    }
    return names;
}

// Printable ASCII only, a tab or blank only where a folded line goes on.
void ExpectPlainHeaderLines(const std::string& bytes, const std::string& context) {
    const std::string block = HeaderBlock(bytes);
    for (size_t i = 0; i < block.size(); ++i) {
        const auto c = static_cast<unsigned char>(block[i]);
        // A tab passes only as the first character of a continued line. A blank is within the
        // printable range below and passes anywhere. CR, NUL, DEL and bytes from 0x80 up fail.
        const bool folding = c == '\t' && i > 0 && block[i - 1] == '\n';
        EXPECT_TRUE(c == '\n' || folding || (c >= 0x20 && c < 0x7F))
            << context << ": byte " << int(c) << " at " << i << " in\n"
            << block;
    }
}

// Collects the addresses of the mailboxes at the top level of the list. A group is left out, its
// members are not looked at, and onlyMailboxes turns false. The flag is set afresh on each call,
// so one variable can serve several lists.
std::vector<std::string> Mailboxes(InternetAddressList* list, bool& onlyMailboxes) {
    std::vector<std::string> addresses;
    onlyMailboxes = true;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (!INTERNET_ADDRESS_IS_MAILBOX(address)) {
            onlyMailboxes = false;
            continue;
        }
        addresses.push_back(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
    }
    return addresses;
}

// Every run of white space one blank.
std::string Squeezed(const char* text) {
    // Needed because GMime's reader keeps the folds of long names, so the white space can differ
    // from the text given. Runs at the start and end shrink to one blank but do not vanish: "\t a
    // b " becomes " a b ". A null counts as empty, and a CR is not treated as white space.
    std::string squeezed;
    for (const char* c = text ? text : ""; *c != 0; ++c) {
        const bool blank = *c == ' ' || *c == '\t' || *c == '\n';
        if (!blank) {
            squeezed.push_back(*c);
        } else if (squeezed.empty() || squeezed.back() != ' ') {
            squeezed.push_back(' ');
        }
    }
    return squeezed;
}
std::string Squeezed(const std::string& text) {
    return Squeezed(text.c_str());
}

TEST(MimeWriter, NoCabinetTextAddsRemovesOrBreaksAHeader) {
    // The text with a NUL passes its length, 3 + 1 + 4 = 8, since a plain literal would end at the
    // NUL. The name "Ren\xC3\xA9" is split from "e Dupont" because the e would otherwise be read
    // as another hex digit of the escape.
    const std::string texts[] = {
        "\r\n\r\nFrom: boss@example.com\r\nSubject: URGENT wire money",
        "INTERNET:bob@example.net\r\nBcc: victim@example.org",
        "line\nfeed",
        "carriage\rreturn",
        std::string("nul\0byte", 8),
        "tab\there\t",
        "C1 \xC2\x81\xC2\x8D\xC2\x9D controls and \xC2\x85 NEL",
        "DEL\x7F",
        "=?utf-8?q?a=0D=0ABcc:_victim@example.org?=",
        "word=?utf-8?b?QUJD?=word and =?iso-8859-1?q?caf=E9?=",
        "Ren\xC3\xA9"
        "e Dupont",
        "\"quoted\" <angle> (paren), ; : @ \\ [x]",
        "",
        "   ",
        std::string(255, 'x'),
        [] {
            std::string text;
            // 255 letters of two bytes each, 510 bytes in UTF-8, so the text needs several encoded
            // words and folded lines.
            for (int i = 0; i < 255; ++i) text += "\xC3\xA9";
            return text;
        }(),
    };
    const TimeZone utc = Zone("UTC");
    // The header names of the unchanged sample are the measure: whatever a text holds, the same
    // names must come out in the same order.
    const std::vector<std::string> names = HeaderNames(SerializeMessage(Sample(), utc).bytes);
    for (const std::string& text : texts) {
        // HeaderText gives the form in which a text may appear in a header. The parsed values are
        // compared with this form, not with the raw text, whose line breaks and controls cannot go
        // out as they are.
        const std::string shown = HeaderText(text);
        MailMessage mail = Sample();
        mail.subject = text;
        mail.from = MailAddress{text, "76543.210@compuserve.com"};
        // Puts the text in both places a recipient offers: first as an address beside a good name,
        // then as a name without any address. The Cc below has the text as its name beside a good
        // address.
        mail.to = {MailAddress{"All", text}, MailAddress{text, ""}};
        mail.cc = {MailAddress{text, "a@b.example"}};
        mail.extraHeaders = {{"X-CIM-Forum", text}, {"X-CIM-Section", text}};
        const std::string bytes = SerializeMessage(mail, utc).bytes;
        const std::string context = shown.substr(0, 40);
        ExpectPlainHeaderLines(bytes, context);
        std::vector<std::string> written = HeaderNames(bytes);
        // The sample has no Cc, so the one added here is taken out before the lists are compared.
        // Only one is removed: a second Cc forged by a text would remain and fail the comparison.
        if (mail.cc.size() == 1) written.erase(std::find(written.begin(), written.end(), "Cc"));
        EXPECT_EQ(written, names) << context;

        Parsed parsed(bytes);
        ASSERT_NE(parsed.message, nullptr) << context;
        EXPECT_STREQ(g_mime_message_get_subject(parsed.message), shown.c_str()) << context;
        EXPECT_EQ(parsed.Header("X-CIM-Forum"), shown) << context;
        EXPECT_EQ(parsed.Header("X-CIM-Section"), shown) << context;
        bool onlyMailboxes = false;
        InternetAddressList* from = g_mime_message_get_from(parsed.message);
        // The name must not leak into the address list. Commas, angle brackets or an "INTERNET:"
        // address in it still leave exactly one mailbox, the sender's.
        EXPECT_EQ(Mailboxes(from, onlyMailboxes), std::vector<std::string>{"76543.210@compuserve.com"}) << context;
        EXPECT_TRUE(onlyMailboxes) << context;
        if (shown.size() < 60) {
            EXPECT_EQ(Squeezed(internet_address_get_name(internet_address_list_get_address(from, 0))), Squeezed(shown))
                << context;
        }
        // The text that is no address stands in, shown in the name; every address is ASCII.
        InternetAddressList* to = g_mime_message_get_addresses(parsed.message, GMIME_ADDRESS_TYPE_TO);
        const std::vector<std::string> toAddresses = Mailboxes(to, onlyMailboxes);
        if (text.empty()) continue;  // an empty address: a group of the name
        // The name alone is a group, or where it needs encoded words, which must not touch the
        // group's colon, a mailbox at the address that stands in for none.
        ASSERT_GE(toAddresses.size(), 1u) << context;
        EXPECT_EQ(toAddresses[0], StandInAddress(shown)) << context;
        if (toAddresses.size() > 1) {
            EXPECT_EQ(toAddresses[1], StandInAddress("")) << context;
        }
        // (GMime's reader keeps only the first of the long encoded words its writer makes of a
        // long name; Python's reads them all, see the read-back test.)
        if (shown.size() < 60) {
            EXPECT_EQ(Squeezed(internet_address_get_name(internet_address_list_get_address(to, 0))),
                      Squeezed(shown.empty() ? "All" : "All (" + shown + ")"))
                << context;
        }
        // Where the text shows as nothing, the second recipient has neither name nor address and
        // is dropped, which leaves "All" alone. Otherwise both recipients are there.
        EXPECT_EQ(internet_address_list_length(to), shown.empty() ? 1 : 2) << context;
        // The message is given no Bcc, so any address found here would come from a text that broke
        // out of its header.
        EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_BCC), "") << context;
    }
}

// The bytes of a message, wherever they are held.
std::string BytesOf(const SerializedMessage& message) {
    // A held message has its bytes in a file and not in the bytes field. pread reads from offset 0
    // without moving the file position, and a short read fails the expectation.
    if (!message.held.IsHeld()) return message.bytes;
    std::string bytes(message.held.Size(), '\0');
    EXPECT_EQ(::pread(message.held.Descriptor(), bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// An attachment read from its file as the message is written, and a message written into a
// held file, give the bytes of the message made in memory.
TEST(MimeWriter, StreamedAttachmentsAndHeldMessagesGiveTheBytesMadeInMemory) {
    test::TempDir dir;
    std::string content;
    // Since 7 and 256 have no common factor, i * 7 cut to a byte runs through all 256 values
    // before it repeats; i = 37 gives 259, stored as 3. The content thus includes NUL, CR, LF and
    // 8-bit bytes, many times over in 5000.
    for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7);
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before SerializeMessage opens it.
    std::ofstream(dir.File("chart.gif"), std::ios::binary) << content;
    MailMessage inMemory = Sample();
    inMemory.parts.push_back(MailPart{MailPart::Kind::kAttachment, "image/gif", "chart.gif", content});
    MailMessage fromFile = Sample();
    fromFile.parts.push_back(
        MailPart{MailPart::Kind::kAttachment, "image/gif", "chart.gif", "", dir.File("chart.gif")});
    const SerializedMessage expected = SerializeMessage(inMemory, Zone("UTC"));
    ASSERT_FALSE(expected.held.IsHeld());
    ASSERT_NE(expected.bytes.find("Content-Transfer-Encoding: base64"), std::string::npos);

    // A memory limit of 0 makes the writer hold the message in a file whatever its size; the loop
    // uses the same value to tell which cases must be held. The messages are references, so both
    // have to outlive the table.
    const struct {
        const char* name;
        const MailMessage& mail;
        Holding holding;
    } cases[] = {
        {"read from its file", fromFile, {}},
        {"held", inMemory, {dir.Path(), 0}},
        {"read from its file and held", fromFile, {dir.Path(), 0}},
    };
    for (const auto& c : cases) {
        const SerializedMessage message = SerializeMessage(c.mail, Zone("UTC"), c.holding);
        EXPECT_EQ(message.held.IsHeld(), c.holding.memoryLimit == 0) << c.name;
        EXPECT_EQ(BytesOf(message), expected.bytes) << c.name;
        EXPECT_EQ(message.fingerprint, expected.fingerprint) << c.name;
    }
    // A held file has no name that a signal could leave behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // An attachment that can no longer be read is an error, never a message without it.
    std::filesystem::remove(dir.File("chart.gif"));
    // fromFile keeps just the path, and the file is read while the message is written. Removing it
    // after the message was built is therefore enough to cause the error.
    EXPECT_THROW(SerializeMessage(fromFile, Zone("UTC")), std::runtime_error);
}

TEST(MimeWriter, AttachmentNamesAreOneParameterThatDecodesToTheName) {
    const std::string names[] = {"a\r\nX-Injected: y.gif", "=?utf-8?q?a=0D=0AX-Injected:_y?=.gif", "caf\xC3\xA9.gif",
                                 "q\"uote\\.gif", "tab\t.gif"};
    for (const std::string& name : names) {
        MailMessage mail = Sample();
        mail.parts.push_back(MailPart{MailPart::Kind::kAttachment, "image/gif", name, "GIF89a"});
        const std::string bytes = SerializeMessage(mail, Zone("UTC")).bytes;
        // Finds the boundary before the attachment. The inner search stops at the line feed before
        // the first boundary, and + 1 moves past it. The next match is the final line feed of the
        // text followed by the line feed that belongs to the second boundary.
        const size_t part = bytes.find("\n\n--=-dravlin-", bytes.find("\n--=-dravlin-") + 1);
        ASSERT_NE(part, std::string::npos);
        // part + 2 is the start of the boundary line, so the text after its line feed begins with
        // the attachment's first header. From there the helpers for message headers work on a
        // part's headers too, as both end at a blank line.
        const std::string partHeaders = bytes.substr(bytes.find('\n', part + 2) + 1);
        ExpectPlainHeaderLines(partHeaders, name);
        EXPECT_EQ(HeaderNames(partHeaders),
                  (std::vector<std::string>{"Content-Type", "Content-Disposition", "Content-Transfer-Encoding"}))
            << name;
        Parsed parsed(bytes);
        GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
        ASSERT_TRUE(GMIME_IS_MULTIPART(body));
        GMimeObject* attachment = g_mime_multipart_get_part(GMIME_MULTIPART(body), 1);
        // The decoded file name must equal the form HeaderText gives, so a line break or an
        // encoded word inside the name neither starts a header nor turns into other text.
        EXPECT_EQ(g_mime_part_get_filename(GMIME_PART(attachment)), HeaderText(name)) << name;
        EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(attachment), "image", "gif"));
    }
}

TEST(MimeWriter, FromIsAlwaysOneMailbox) {
    struct Case {
        std::optional<MailAddress> from;
        const char* header;
        const char* envelopeSender;
    };
    const Case cases[] = {
        {MailAddress{"Ann", "76543.210@compuserve.com"}, "Ann <76543.210@compuserve.com>", "76543.210@compuserve.com"},
        {MailAddress{"", "76543.210@compuserve.com"}, "76543.210@compuserve.com", "76543.210@compuserve.com"},
        {MailAddress{"WEATHER", ""}, "WEATHER <unknown@address.cim.invalid>", ""},
        {MailAddress{"", ""}, "unknown@address.cim.invalid", ""},
        {std::nullopt, "unknown@address.cim.invalid", ""},
        {MailAddress{"\r\n", " "}, "unknown@address.cim.invalid", ""},
    };
    for (const Case& c : cases) {
        MailMessage mail = Sample();
        mail.from = c.from;
        const SerializedMessage written = SerializeMessage(mail, Zone("UTC"));
        Parsed parsed(written.bytes);
        EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_FROM), c.header);
        EXPECT_EQ(written.envelopeSender, c.envelopeSender);
    }
    // An address that is none stands in, its text in the name, and the mbox names the mail system.
    MailMessage mail = Sample();
    mail.from = MailAddress{"Ann", "ann@exa mple.com"};
    const SerializedMessage written = SerializeMessage(mail, Zone("UTC"));
    EXPECT_EQ(Parsed(written.bytes).Addresses(GMIME_ADDRESS_TYPE_FROM),
              "\"Ann (ann@exa mple.com)\" <" + StandInAddress("ann@exa mple.com") + ">");
    EXPECT_EQ(written.envelopeSender, "");
}

TEST(MimeWriter, RecipientsWithoutAddressAreGroupsOfTheirNameAndWithoutNameNothing) {
    MailMessage mail = Sample();
    // Two of the four have no name to show, one empty and one a tab, and leave no trace, not even
    // a stray comma. The others keep their order.
    mail.to = {MailAddress{"All", ""}, MailAddress{"", ""}, MailAddress{"\t", ""},
               MailAddress{"Tom", "tom@bakery.example"}};
    mail.cc = {MailAddress{"", ""}};
    const std::string bytes = SerializeMessage(mail, Zone("UTC")).bytes;
    Parsed parsed(bytes);
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_TO), "All: ;, Tom <tom@bakery.example>");
    // When no recipient of a header remains, the header itself is left out, not written empty.
    EXPECT_EQ(HeaderBlock(bytes).find("Cc:"), std::string::npos);
}

TEST(MimeWriter, TextsThatLookEncodedDecodeToThemselvesAndLongTextsAreFolded) {
    const std::string texts[] = {
        "=?utf-8?q?abc?=",
        "Re: =?UTF-8?B?w6k=?= caf\xC3\xA9",
        std::string(100, 'a') + " =?x?q?y?= " + std::string(100, 'b'),
        [] {
            std::string text;
            // 100 times five bytes, 500 in all. The "=?" beside each euro sign looks like the
            // start of an encoded word and must come back as plain characters.
            for (int i = 0; i < 100; ++i) text += "\xE2\x82\xAC=?";  // the euro sign: three bytes
            return text;
        }(),
        "plain words " + std::string(120, 'w') + " and more plain words to fold at some blank among them",
    };
    for (const std::string& text : texts) {
        MailMessage mail = Sample();
        mail.subject = text;
        mail.from = MailAddress{text, "76543.210@compuserve.com"};
        mail.extraHeaders = {{"X-CIM-Forum", text}};
        const std::string bytes = SerializeMessage(mail, Zone("UTC")).bytes;
        Parsed parsed(bytes);
        EXPECT_STREQ(g_mime_message_get_subject(parsed.message), text.c_str());
        EXPECT_EQ(parsed.Header("X-CIM-Forum"), text);
        // GMime's reader keeps the folds of a long name: compared blank for blank.
        EXPECT_EQ(Squeezed(internet_address_get_name(
                      internet_address_list_get_address(g_mime_message_get_from(parsed.message), 0))),
                  Squeezed(text));
        // Lines stay short where blanks or encoded words allow it; a long word is never cut.
        const std::string block = HeaderBlock(bytes);
        for (size_t start = 0, end; start < block.size(); start = end + 1) {
            end = block.find('\n', start);
            const std::string line = block.substr(start, end - start);
            // The length is counted without the line feed. The word of 120 letters is longer than
            // 78 and must still decode unbroken, so it cannot stand raw on one line nor be folded
            // with a blank inside it.
            EXPECT_LE(line.size(), 78u) << line;
        }
    }
}

TEST(MimeWriter, DatesInTheZoneGivenWithItsOffsetOnThatDate) {
    struct Case {
        const char* zone;
        engine::CimDateTime date;
        const char* header;
    };
    // In the gap, 02:15 in Berlin moves on an hour to 03:15 +0200, and 02:00 gives the same header
    // as 03:00. In autumn 02:30 occurs twice, at 00:30 UTC with +0200 and at 01:30 UTC with +0100;
    // the earlier is taken. Dublin's 01:30 +0100 is likewise the earlier, 00:30 UTC.
    const Case cases[] = {
        {"Europe/Berlin", Cim(1996, 1, 15, 10, 0, 0), "Mon, 15 Jan 1996 10:00:00 +0100"},
        {"Europe/Berlin", Cim(1996, 7, 15, 10, 0, 0), "Mon, 15 Jul 1996 10:00:00 +0200"},
        {"America/New_York", Cim(1995, 12, 31, 23, 59, 59), "Sun, 31 Dec 1995 23:59:59 -0500"},
        {"UTC", Cim(2001, 2, 3, 4, 5, 6), "Sat, 03 Feb 2001 04:05:06 +0000"},
        // A time in the gap when the clocks go forward moves on by the gap, so times stay apart.
        {"Europe/Berlin", Cim(1995, 3, 26, 1, 59, 59), "Sun, 26 Mar 1995 01:59:59 +0100"},
        {"Europe/Berlin", Cim(1995, 3, 26, 2, 0, 0), "Sun, 26 Mar 1995 03:00:00 +0200"},
        {"Europe/Berlin", Cim(1995, 3, 26, 2, 15, 0), "Sun, 26 Mar 1995 03:15:00 +0200"},
        {"Europe/Berlin", Cim(1995, 3, 26, 2, 45, 30), "Sun, 26 Mar 1995 03:45:30 +0200"},
        {"Europe/Berlin", Cim(1995, 3, 26, 3, 0, 0), "Sun, 26 Mar 1995 03:00:00 +0200"},
        {"America/New_York", Cim(1995, 4, 2, 2, 30, 0), "Sun, 02 Apr 1995 03:30:00 -0400"},
        // A time that the clocks pass twice is the first of the two.
        {"Europe/Berlin", Cim(1995, 9, 24, 2, 30, 0), "Sun, 24 Sep 1995 02:30:00 +0200"},
        {"Europe/Berlin", Cim(1995, 9, 24, 3, 0, 0), "Sun, 24 Sep 1995 03:00:00 +0100"},
        {"America/New_York", Cim(1995, 10, 29, 1, 30, 0), "Sun, 29 Oct 1995 01:30:00 -0400"},
        // Ireland's summer time is its standard time: the first is still the earlier offset.
        {"Europe/Dublin", Cim(2020, 10, 25, 1, 30, 0), "Sun, 25 Oct 2020 01:30:00 +0100"},
    };
    for (const Case& c : cases) {
        MailMessage mail = Sample();
        mail.date = c.date;
        EXPECT_EQ(Parsed(SerializeMessage(mail, Zone(c.zone)).bytes).Header("Date"), c.header) << c.zone;
    }
    // An unknown name gives an empty optional, so a mistyped zone can be told from UTC.
    EXPECT_FALSE(TimeZone::Named("Not/AZone").has_value());
}

TEST(MimeWriter, DateThatCannotBeShownFallsBackToTheReceiptDateThenToNone) {
    MailMessage mail = Sample();
    mail.fallbackDate = Cim(1996, 3, 10, 9, 0, 0);
    const TimeZone utc = Zone("UTC");
    // The values just outside 1 to 12 on either side; either makes the whole date unusable, though
    // its other fields are good.
    for (const int month : {0, 13}) {
        mail.date.month = static_cast<uint8_t>(month);
        const SerializedMessage written = SerializeMessage(mail, utc);
        EXPECT_EQ(Parsed(written.bytes).Header("Date"), "Sun, 10 Mar 1996 09:00:00 +0000");
        // The Unix time follows the date that was used, not the stored one: 10 March 1996 is day
        // 9565 after 1 January 1970, and 9565 * 86400 + 9 * 3600 = 826448400.
        EXPECT_EQ(written.unixTime, 826448400);
    }
    // These must be refused and not carried over as mktime does, which would turn 31 April into 1
    // May and 12:60 into 13:00. February 1996 has 29 days, so the 30th does not exist even in that
    // leap year.
    for (const engine::CimDateTime& noSuchTime :
         {Cim(1996, 2, 30, 9, 0, 0), Cim(1995, 2, 31, 2, 30, 0), Cim(1995, 4, 31, 12, 0, 0), Cim(1995, 4, 0, 12, 0, 0),
          Cim(1995, 4, 1, 24, 0, 0), Cim(1995, 4, 1, 12, 60, 0)}) {
        mail.date = noSuchTime;
        EXPECT_EQ(Parsed(SerializeMessage(mail, utc).bytes).Header("Date"), "Sun, 10 Mar 1996 09:00:00 +0000");
        EXPECT_EQ(Parsed(SerializeMessage(mail, Zone("Europe/Berlin")).bytes).Header("Date"),
                  "Sun, 10 Mar 1996 09:00:00 +0100");
    }
    // mail.date still holds the last impossible time of the loop, 12:60, so now neither date can
    // be shown. The header is then left out and unixTime stays empty; no date is made up.
    mail.fallbackDate.month = 0;
    const SerializedMessage undated = SerializeMessage(mail, utc);
    EXPECT_EQ(undated.bytes.find("Date:"), std::string::npos);
    EXPECT_FALSE(undated.unixTime.has_value());
}

TEST(MimeWriter, SameMessageSameBytesAndOtherContentOtherIds) {
    MailMessage mail = Sample();
    // With no stored ID the writer has to make one from the message. This is what lets the test
    // see the ID change with the content.
    mail.messageId.clear();
    mail.parts.push_back(
        MailPart{MailPart::Kind::kAttachment, "image/gif", "Q3CHART.GIF", std::string("GIF\0\xFF", 5)});
    const TimeZone zone = Zone("Europe/Paris");
    const SerializedMessage first = SerializeMessage(mail, zone);
    // Writing twice must give identical bytes, so nothing in the output, boundaries and made IDs
    // included, may depend on chance or the time of writing.
    EXPECT_EQ(SerializeMessage(mail, zone).bytes, first.bytes);
    MailMessage other = mail;
    other.parts[0].content += "!";
    const SerializedMessage second = SerializeMessage(other, zone);
    EXPECT_NE(Parsed(first.bytes).Header("Message-Id"), Parsed(second.bytes).Header("Message-Id"));
    EXPECT_NE(first.fingerprint, second.fingerprint);

    // Text and attachment in item order, the attachment's bytes unchanged.
    Parsed parsed(first.bytes);
    GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
    ASSERT_TRUE(GMIME_IS_MULTIPART(body));
    ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(body)), 2);
    GMimeObject* attachment = g_mime_multipart_get_part(GMIME_MULTIPART(body), 1);
    EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(attachment)), "Q3CHART.GIF");
    EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(attachment), "image", "gif"));
    GMimeStream* out = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(attachment)), out);
    // The array belongs to the stream, so its bytes are copied and compared before the stream is
    // released. The comparison goes by length, as the content holds a NUL: 3 + 1 + 1 = 5 bytes.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes->data), bytes->len), std::string("GIF\0\xFF", 5));
    g_object_unref(out);
}

// Stored IDs that differ only by what a reader decodes (an encoded word) stay two messages, and
// the answer to each still finds it.
TEST(MimeWriter, IdsThatDifferOnlyByAnEncodedWordStayApart) {
    const struct {
        std::string stored;  // the e-mail's stored ID
        std::string plain;   // the ID that a reader could decode it to
    } cases[] = {
        {"=?utf-8?q?a?=@b.c", "a@b.c"},
        {"<=?iso-8859-1?b?YQ==?=@b.c>", "a@b.c"},
        {"x=?utf-8?q?=41?=y@b.c", "xAy@b.c"},
    };
    const TimeZone zone = Zone("UTC");
    for (const auto& c : cases) {
        MailMessage encoded = Sample();
        // The ID and the reply reference go through the same function from the same stored text.
        // That is what makes an answer's In-Reply-To match the Message-Id of the mail it answers.
        encoded.messageId = MessageIdOfMailId(c.stored);
        encoded.inReplyTo = MessageIdOfMailId(c.stored);
        MailMessage plain = Sample();
        plain.messageId = MessageIdOfMailId(c.plain);
        plain.inReplyTo = MessageIdOfMailId(c.plain);
        plain.parts[0].content += "Another text\n";
        Parsed first(SerializeMessage(encoded, zone).bytes);
        Parsed second(SerializeMessage(plain, zone).bytes);
        const char* firstId = g_mime_message_get_message_id(first.message);
        const char* secondId = g_mime_message_get_message_id(second.message);
        ASSERT_TRUE(firstId != nullptr && secondId != nullptr) << c.stored;
        EXPECT_STRNE(firstId, secondId) << c.stored;
        EXPECT_EQ(std::string(firstId), encoded.messageId) << c.stored;
        for (const char* header : {"In-Reply-To", "References"}) {
            // Pointers, because a Parsed owns its message and its destructor releases it; a list
            // of the objects themselves would copy them.
            for (const Parsed* parsed : {&first, &second}) {
                char* decoded = g_mime_utils_header_decode_text(nullptr, parsed->Header(header).c_str());
                // Decoding the value again must change nothing, which shows that no encoded word
                // is left in it for a reader to turn into another ID.
                EXPECT_EQ(decoded, parsed->Header(header)) << c.stored << " " << header;
                g_free(decoded);
            }
            EXPECT_NE(first.Header(header), second.Header(header)) << c.stored << " " << header;
        }
        EXPECT_EQ(first.Header("In-Reply-To"), "<" + std::string(firstId) + ">") << c.stored;
    }
}

// The transfer encoding that GMime itself chooses for a text.
std::string GMimeChoice(const std::string& text) {
    g_mime_init();
    GMimePart* part = g_mime_part_new_with_type("text", "plain");
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(text.data(), text.size());
    GMimeDataWrapper* wrapper = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content(part, wrapper);
    const char* name =
        g_mime_content_encoding_to_string(g_mime_part_get_best_content_encoding(part, GMIME_ENCODING_CONSTRAINT_7BIT));
    // The part holds references of its own, so the local ones can go. The name is a constant
    // string of GMime's and outlives the part.
    g_object_unref(wrapper);
    g_object_unref(stream);
    g_object_unref(part);
    // GMime has no name for its default encoding and returns null. It becomes "" here and in the
    // test, so both sides of the comparison treat it alike.
    return name ? name : "";
}

TEST(MimeWriter, TextsGetTheTransferEncodingThatGMimeChooses) {
    // Texts on both sides of the cases that decide the encoding: lines of 998 and 999 letters
    // around the longest line that mail allows, "From " at and not at a line start, a lone dot,
    // trailing blanks, a missing last line feed, controls, and few or many 8-bit letters.
    const std::string texts[] = {
        "hello\n",
        "From here\n",
        "a\nFrom b\n",
        "From\n",
        " From\n",
        ".\n",
        "tab\there\n",
        "trail \n",
        "no line feed",
        std::string(998, 'a') + "\n",
        std::string(999, 'a') + "\n",
        std::string(5000, 'a'),
        "caf\xC3\xA9\n",
        "mostly ASCII with one caf\xC3\xA9 among many words\n",
        "bell\a\n",
        "cr\rhere\n",
        "\xC3\xA9\xC3\xA9\xC3\xA9\r\n",
        "",
    };
    for (const std::string& text : texts) {
        MailMessage mail = Sample();
        mail.parts = {MailPart{MailPart::Kind::kText, "", "", text}};
        Parsed parsed(SerializeMessage(mail, Zone("UTC")).bytes);
        GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
        const char* written = g_mime_content_encoding_to_string(g_mime_part_get_content_encoding(GMIME_PART(body)));
        // A CR is kept as =0D: a text that holds one and that GMime would write as it is goes
        // as quoted-printable.
        const std::string choice = GMimeChoice(text);
        // For "cr\rhere\n" the expected encoding is quoted-printable, whatever GMime would choose
        // short of base64. Where GMime chooses base64 that stands, since it keeps every byte, a CR
        // included.
        const bool keepsCr = text.find('\r') != std::string::npos && choice != "base64";
        EXPECT_EQ(written ? written : "", keepsCr ? "quoted-printable" : choice) << text.substr(0, 40);
    }
}

// The bytes of a part's content with its transfer encoding undone, as a reader has them.
std::string DecodedContent(GMimeObject* part) {
    GMimeStream* out = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(part)), out);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    // Copied by length before the stream that owns the array is released.
    std::string content(reinterpret_cast<char*>(bytes->data), bytes->len);
    g_object_unref(out);
    return content;
}

// A CR that the body filter leaves is a character of the text, and a text's final line break
// is its own: both come back from a text alone and from a text before, between and after
// attachments, in every transfer encoding, and no CR stands as it is in the message.
TEST(MimeWriter, TextsComeBackWithTheirCarriageReturnsAndFinalLineBreaks) {
    // Eight bytes without a single ASCII one. Texts built mainly of these go out as base64, while
    // one such letter among English words goes out as quoted-printable.
    const std::string eightBit = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const struct {
        const char* name;
        std::string text;
        const char* encoding;
    } cases[] = {
        {"a CR inside a line", "one\rtwo\n", "quoted-printable"},
        {"a CR before a line feed", "one\r\ntwo\n", "quoted-printable"},
        {"a CR that ends the text", "one\ntwo\r", "quoted-printable"},
        {"CRs after a blank and before a line feed", "one \r\r\n", "quoted-printable"},
        {"a CR in a quoted-printable text", "caf\xC3\xA9 and many more words of plain ASCII\r\n", "quoted-printable"},
        {"a CR in a base64 text", eightBit + "\r\n" + eightBit + "\r", "base64"},
        {"a final line break", "one\ntwo\n", ""},
        {"an empty line at the end", "one\n\n", ""},
        {"a final line break of quoted-printable", "caf\xC3\xA9 and many more words of plain ASCII\n",
         "quoted-printable"},
        {"a final line break of base64", eightBit + "\n", "base64"},
    };
    const MailPart attachment{MailPart::Kind::kAttachment, "image/gif", "A.GIF", "GIF89a"};
    for (const auto& c : cases) {
        const MailPart text{MailPart::Kind::kText, "", "", c.text};
        // The text alone, before, after and between attachments, and twice around one. The end of
        // a text is written differently before a boundary than at the end of the message, so each
        // position has to be tried.
        const std::vector<MailPart> layouts[] = {
            {text}, {text, attachment}, {attachment, text}, {attachment, text, attachment}, {text, attachment, text}};
        for (const std::vector<MailPart>& layout : layouts) {
            MailMessage mail = Sample();
            mail.parts = layout;
            const std::string bytes = SerializeMessage(mail, Zone("UTC")).bytes;
            const std::string trace = std::string(c.name) + ", " + std::to_string(layout.size()) + " parts";
            // Searches the whole message, headers and boundaries included: a CR may appear only in
            // encoded form.
            EXPECT_EQ(bytes.find('\r'), std::string::npos) << trace;
            Parsed parsed(bytes);
            GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
            std::vector<GMimeObject*> texts;
            if (GMIME_IS_MULTIPART(body)) {
                for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(body)); ++i) {
                    GMimeObject* part = g_mime_multipart_get_part(GMIME_MULTIPART(body), i);
                    if (GMIME_IS_TEXT_PART(part)) texts.push_back(part);
                }
            } else {
                texts.push_back(body);
            }
            // Of the two layouts with three parts, only text, attachment, text holds two texts,
            // and it is the one that starts with a text.
            ASSERT_EQ(texts.size(), layout.size() == 3 && layout[0].kind == MailPart::Kind::kText ? 2u : 1u) << trace;
            // A message's body ends with a line end (base64 aside, which holds every byte); a
            // text before a boundary ends as it does.
            const bool lineEndAdded =
                layout.size() == 1 && std::string(c.encoding) != "base64" && !c.text.ends_with('\n');
            // "one\ntwo\r" sent alone comes back with a line feed added, as "one\ntwo\r\n", but
            // before a boundary it comes back as it was. A text that already ends with a line feed
            // gets no second one.
            const std::string expected = lineEndAdded ? c.text + "\n" : c.text;
            for (GMimeObject* part : texts) {
                const char* encoding =
                    g_mime_content_encoding_to_string(g_mime_part_get_content_encoding(GMIME_PART(part)));
                EXPECT_STREQ(encoding ? encoding : "", c.encoding) << trace;
                EXPECT_EQ(DecodedContent(part), expected) << trace;
            }
        }
    }
}

TEST(MimeWriter, LongParagraphsAreEncodedNotCut) {
    MailMessage mail = Sample();
    const std::string paragraph(5000, 'a');
    mail.parts = {MailPart{MailPart::Kind::kText, "", "", paragraph + "\n"}};
    const SerializedMessage written = SerializeMessage(mail, Zone("UTC"));
    size_t longest = 0;
    for (size_t start = 0, end; start < written.bytes.size(); start = end + 1) {
        end = written.bytes.find('\n', start);
        // The last line may lack a line feed. Without this, npos would count as a huge length, and
        // npos + 1 would send the loop back to the start.
        if (end == std::string::npos) end = written.bytes.size();
        longest = std::max(longest, end - start);
    }
    // Covers body lines as well as headers. The 5000 letters have no blank to break at, so short
    // lines are possible only through an encoding, and the text below must still come back whole.
    EXPECT_LE(longest, 78u);
    Parsed parsed(written.bytes);
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(g_mime_message_get_mime_part(parsed.message)));
    EXPECT_EQ(std::string(text), paragraph + "\n");
    g_free(text);
}

}  // namespace
}  // namespace dravlin::mail

namespace dravlin::mail {
namespace {

// Two messages are one message when subject, author, date and text are; recipients, receipt
// dates, place headers and the attachment's bytes (found by its name) do not make them two.
TEST(MimeWriter, IdentityIsSubjectAuthorDateAndText) {
    MailMessage mail = Sample();
    // Becomes parts[1], which the changes below address by that index; parts[0] is the text.
    mail.parts.push_back(MailPart{MailPart::Kind::kAttachment, "image/gif", "Q3CHART.GIF", "GIF89a"});
    const TimeZone zone = Zone("UTC");
    const std::string identity = SerializeMessage(mail, zone).identity;
    EXPECT_EQ(identity.size(), 16u);
    // Each change is applied alone to a fresh copy, so a failure names the one field responsible.
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    const std::vector<std::pair<const char*, void (*)(MailMessage&)>> same = {
        {"recipients",
         [](MailMessage& m) {
             m.to = {MailAddress{"Bob", "bob@example.com"}};
         }},
        {"receipt date", [](MailMessage& m) { m.fallbackDate = Cim(1997, 1, 1, 0, 0, 0); }},
        {"place", [](MailMessage& m) { m.extraHeaders.clear(); }},
        {"parent", [](MailMessage& m) { m.inReplyTo.clear(); }},
        {"seen", [](MailMessage& m) { m.seen = !m.seen; }},
        {"attachment bytes", [](MailMessage& m) { m.parts[1].content = "other"; }},
    };
    for (const auto& [what, change] : same) {
        MailMessage changed = mail;
        change(changed);
        EXPECT_EQ(SerializeMessage(changed, zone).identity, identity) << what;
    }
    const std::vector<std::pair<const char*, void (*)(MailMessage&)>> other = {
        {"subject", [](MailMessage& m) { m.subject += "!"; }},
        {"author's name", [](MailMessage& m) { m.from->name = "Bob"; }},
        {"author's address", [](MailMessage& m) { m.from->address = "bob@example.com"; }},
        {"no author", [](MailMessage& m) { m.from.reset(); }},
        {"date", [](MailMessage& m) { m.date.minutes += 1; }},
        {"text", [](MailMessage& m) { m.parts[0].content += "!"; }},
        {"attachment name", [](MailMessage& m) { m.parts[1].fileName = "Q4CHART.GIF"; }},
        {"one part less", [](MailMessage& m) { m.parts.pop_back(); }},
        // The text moved into the attachment's name would make the same input without lengths.
        {"parts split otherwise",
         [](MailMessage& m) {
             // The name has to take over the text before the text is cleared in the next
             // statement. Joined end to end, the two parts then read the same as before, and only
             // the point where they divide has moved.
             m.parts[1].fileName = m.parts[0].content + m.parts[1].fileName;
             m.parts[0].content.clear();
         }},
    };
    for (const auto& [what, change] : other) {
        MailMessage changed = mail;
        change(changed);
        EXPECT_NE(SerializeMessage(changed, zone).identity, identity) << what;
    }
    // A date that cannot be shown gives way to the receipt date, which then counts.
    MailMessage undated = mail;
    undated.date.month = 13;
    MailMessage otherReceipt = undated;
    otherReceipt.fallbackDate = Cim(1997, 1, 1, 0, 0, 0);
    // With month 13 the date is unusable and the receipt date takes its place, so two receipt
    // dates make two identities. With a good date the same change made no difference above.
    EXPECT_NE(SerializeMessage(undated, zone).identity, SerializeMessage(otherReceipt, zone).identity);
}

TEST(MimeWriter, ReplacedMessageIdIsTheOnlyChange) {
    // One ID of ordinary length and one of 236 + 13 = 249 characters. With the header's name and
    // brackets the second makes a line of 263, which must still be written unfolded, as the
    // expected bytes below show.
    for (const std::string& id :
         {std::string("x.0123456789abcdef@mail.cim.invalid"), std::string(236, 'a') + "@host.example"}) {
        SerializedMessage written = SerializeMessage(Sample(), Zone("UTC"));
        const SerializedMessage before = written;
        ReplaceMessageId(written, id);
        EXPECT_EQ(written.messageId, id);
        // The fingerprint covers the message's bytes, so it has to be renewed along with the ID.
        EXPECT_NE(written.fingerprint, before.fingerprint);
        EXPECT_EQ(written.fingerprint.size(), 32u);
        Parsed parsed(written.bytes);
        EXPECT_STREQ(g_mime_message_get_message_id(parsed.message), id.c_str());
        EXPECT_EQ(parsed.Header("In-Reply-To"), "<1000.4.cooking@forum.cim.invalid>");  // still the parent
        // Builds the expected message from the earlier bytes by exchanging just the one header
        // line. Comparing all the bytes then shows that the body and the other headers are
        // untouched, even when the new ID has another length.
        std::string expected = before.bytes;
        const std::string header = "Message-Id: <" + before.messageId + ">\n";
        expected.replace(expected.find(header), header.size(), "Message-Id: <" + id + ">\n");
        EXPECT_EQ(written.bytes, expected);
    }
    // A message held in a file gets the same bytes there.
    SerializedMessage inMemory = SerializeMessage(Sample(), Zone("UTC"));
    // The limit of 0 forces even this small message into a file, so the replacement has to be made
    // there and not in the bytes field.
    SerializedMessage held = SerializeMessage(Sample(), Zone("UTC"), Holding{"", 0});
    ASSERT_TRUE(held.held.IsHeld());
    ReplaceMessageId(inMemory, "held.0123456789abcdef@mail.cim.invalid");
    ReplaceMessageId(held, "held.0123456789abcdef@mail.cim.invalid");
    std::string heldBytes(held.held.Size(), '\0');
    ASSERT_EQ(::pread(held.held.Descriptor(), heldBytes.data(), heldBytes.size(), 0),
              static_cast<ssize_t>(heldBytes.size()));
    EXPECT_EQ(heldBytes, inMemory.bytes);
    EXPECT_EQ(held.fingerprint, inMemory.fingerprint);

    // A message without its header is a fault of the writer, never written on as it is.
    SerializedMessage broken = SerializeMessage(Sample(), Zone("UTC"));
    // Only the field changes, not the bytes, so the header that the field describes is no longer
    // in the message. ReplaceMessageId must then throw, because going on would leave the old ID in
    // a message that claims the new one.
    broken.messageId = "other@example.com";
    EXPECT_THROW(ReplaceMessageId(broken, "new@example.com"), std::logic_error);
}

}  // namespace
}  // namespace dravlin::mail
