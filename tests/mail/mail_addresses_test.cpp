#include "mail/mail_addresses.h"

#include <gtest/gtest.h>

#include <cctype>

namespace dravlin::mail {
namespace {

struct AddressCase {
    const char* cim;
    const char* mail;
};

struct MailboxCase {
    std::string name;
    std::string address;
    const char* mailName;
    const char* mailAddress;  // null: the stand-in for the text shown in the name
    const char* standInText = nullptr;
};

TEST(MailAddresses, CimAddressesBecomeAsciiAddressesOrStandInsThatShowTheirText) {
    const MailboxCase cases[] = {
        {"Ann", "76543,210", "Ann", "76543.210@compuserve.com"},
        {"Ann", " 76543, 210 ", "Ann", "76543.210@compuserve.com"},
        {"Ann", "76543,\t210\r\n", "Ann", "76543.210@compuserve.com"},
        {"Per", "INTERNET:per.holm@example.se", "Per", "per.holm@example.se"},
        {"Tom", "internet: tom@bakery.example", "Tom", "tom@bakery.example"},
        {"Tom", "tom@bakery.example", "Tom", "tom@bakery.example"},
        // Gateway forms keep their whole text, quoted, at the gateways' host.
        {"J", "MHS:John@Acme", "J", "\"MHS:John@Acme\"@compuserve.com"},
        {"F", "FAX:1-555-0100", "F", "\"FAX:1-555-0100\"@compuserve.com"},
        {"N", "76543,21a", "N", "\"76543,21a\"@compuserve.com"},
        {"N", ",210", "N", "\",210\"@compuserve.com"},
        {"N", "say \"hi\"", "N", "\"say \\\"hi\\\"\"@compuserve.com"},
        {"N", "j.@example.com", "N", "\"j.@example.com\"@compuserve.com"},
        // Internet addresses: the local part quoted where it needs it, IDNA for the host.
        {"J", "INTERNET:j.@example.com", "J", "\"j.\"@example.com"},
        {"J", "INTERNET:j. doe@example.com", "J", "\"j. doe\"@example.com"},
        {"J", "INTERNET:\"j. doe\"@example.com", "J", "\"j. doe\"@example.com"},
        {"J", "\"j.\"@example.com", "J", "\"j.\"@example.com"},
        {"A", "INTERNET:\"a@b\"@example.com", "A", "\"a@b\"@example.com"},
        {"B", "INTERNET:bob@[192.0.2.1]", "B", "bob@[192.0.2.1]"},
        {"B", "INTERNET:bob@b\xC3\xBC" "cher.example", "B", "bob@xn--bcher-kva.example"},
        {"B", "tom@B\xC3\xA4" "ckerei.Example", "B", "tom@xn--bckerei-5wa.example"},
        // A C1 control is a blank like any other control.
        {"B", "INTERNET:bob\xC2\x81@example.com", "B", "\"bob \"@example.com"},
        // Non-ASCII local parts, hosts that are none, and line breaks that would forge headers:
        // the text is shown in the name, the address stands in.
        {"Ren\xC3\xA9" "e", "INTERNET:ren\xC3\xA9" "e@example.com", "Ren\xC3\xA9" "e (INTERNET:ren\xC3\xA9" "e@example.com)",
         nullptr, "INTERNET:ren\xC3\xA9" "e@example.com"},
        {"", "INTERNET:ren\xC3\xA9" "e@example.com", "INTERNET:ren\xC3\xA9" "e@example.com", nullptr,
         "INTERNET:ren\xC3\xA9" "e@example.com"},
        {"Ren\xC3\xA9" "e", "ren\xC3\xA9" "e@example.com", "Ren\xC3\xA9" "e (ren\xC3\xA9" "e@example.com)", nullptr,
         "ren\xC3\xA9" "e@example.com"},
        {"M", "MHS:M\xC3\xBCller@Acme", "M (MHS:M\xC3\xBCller@Acme)", nullptr, "MHS:M\xC3\xBCller@Acme"},
        // A host that IDNA gives back as what is no host name.
        {"L", "L@\xC5\x93_8*", "L (L@\xC5\x93_8*)", nullptr, "L@\xC5\x93_8*"},
        {"L", "INTERNET:l@\xC5\x93.ex_ample", "L (INTERNET:l@\xC5\x93.ex_ample)", nullptr,
         "INTERNET:l@\xC5\x93.ex_ample"},
        {"B", "INTERNET:bob@exa mple.\xC3\xBC", "B (INTERNET:bob@exa mple.\xC3\xBC)", nullptr,
         "INTERNET:bob@exa mple.\xC3\xBC"},
        {"", "INTERNET:not an address", "INTERNET:not an address", nullptr, "INTERNET:not an address"},
        {"Bob", "INTERNET:bob@example.net\r\nBcc: victim@example.org",
         "Bob (INTERNET:bob@example.net Bcc: victim@example.org)", nullptr,
         "INTERNET:bob@example.net Bcc: victim@example.org"},
        {"Boss", "\r\n\r\nFrom: boss@example.com\r\nSubject: URGENT", "Boss",
         "\"From: boss@example.com Subject: URGENT\"@compuserve.com"},
        {"B", std::string("INTERNET:bob@exa\0mple.com", 26), "B (INTERNET:bob@exa mple.com)", nullptr,
         "INTERNET:bob@exa mple.com"},
        {"M\xC3\xBCller", "M\xC3\xBCller", "M\xC3\xBCller", nullptr, "M\xC3\xBCller"},  // the same text once
        // Names are one line of text; an empty address stays empty.
        {"Ann\r\nBcc: evil@example.org", "76543,210", "Ann Bcc: evil@example.org", "76543.210@compuserve.com"},
        {"\tAll\x7F", "", "All", ""},
        {"All", " \r\n ", "All", ""},
        {"", "76543,210", "", "76543.210@compuserve.com"},
        {"", "", "", ""},
    };
    for (const MailboxCase& c : cases) {
        const MailAddress mail = MailAddressOf(c.name, c.address);
        EXPECT_EQ(mail.name, c.mailName) << c.address;
        if (c.mailAddress != nullptr) {
            EXPECT_EQ(mail.address, c.mailAddress) << c.address;
        } else {
            EXPECT_EQ(mail.address, StandInAddress(c.standInText)) << c.address;
        }
        EXPECT_TRUE(mail.address.empty() || IsMailAddress(mail.address)) << mail.address;
    }
}

TEST(MailAddresses, StandInsAreAddressesUnderInvalidThatKeepTextsApart) {
    EXPECT_EQ(StandInAddress(""), "unknown@address.cim.invalid");
    const std::string renee = StandInAddress("ren\xC3\xA9" "e@example.com");
    EXPECT_EQ(renee, StandInAddress("ren\xC3\xA9" "e@example.com"));
    EXPECT_NE(renee, StandInAddress("rene\xC3\xA9@example.com"));
    EXPECT_TRUE(renee.ends_with("@address.cim.invalid")) << renee;
    EXPECT_TRUE(IsMailAddress(renee));
    const MailAddress standIn = StandIn("Ren\xC3\xA9" "e\r\n", "ren\xC3\xA9" "e@example.com");
    EXPECT_EQ(standIn, (MailAddress{"Ren\xC3\xA9" "e (ren\xC3\xA9" "e@example.com)", renee}));
}

TEST(MailAddresses, MailAddressesAreAsciiAddrSpecs) {
    for (const char* valid : {"a@b", "per.holm@example.se", "\"j.\"@example.com", "\"a\\\"b\"@x.example",
                              "\"a@b\"@example.com", "a@[192.0.2.1]", "xn--bcher-kva@xn--bcher-kva.example"}) {
        EXPECT_TRUE(IsMailAddress(valid)) << valid;
    }
    for (const char* invalid : {"", "a", "@b", "a@", "j.@example.com", "a b@c", "\"a\r\"@b", "\"\"@b", "\"a\"b@c",
                                "a@b@c", "ren\xC3\xA9" "e@example.com", "a@b\xC3\xBC" "cher.example",
                                "a@b\r\nBcc: c@d", "a@b.", "a@[1.2\r.3]", "\"unclosed@b"}) {
        EXPECT_FALSE(IsMailAddress(invalid)) << invalid;
    }
}

TEST(MailAddresses, MessageIdsOfEMails) {
    const AddressCase cases[] = {
        {"OUT-1996-0912-03", "OUT-1996-0912-03@mail.cim.invalid"},
        {"<abc@host.example>", "abc@host.example"},
        {"abc@host.example", "abc@host.example"},
        {"96/05/12 10:00", "96%2F05%2F12%2010%3A00@mail.cim.invalid"},
        // Escaping keeps different texts apart: a '%' of the text is escaped too.
        {"96%2F05", "96%252F05@mail.cim.invalid"},
        {"a.b", "a%2Eb@mail.cim.invalid"},
        // An encoded word, which readers decode even in a msg-id, is no Message-ID of its own.
        {"=?utf-8?q?a?=@b.c", "%3D%3Futf-8%3Fq%3Fa%3F%3D%40b%2Ec@mail.cim.invalid"},
        {"<a=?b@c.d>", "a%3D%3Fb%40c%2Ed@mail.cim.invalid"},
        {"a=b?c@d.e", "a=b?c@d.e"},
        {"", ""},
        {" <> ", ""},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(MessageIdOfMailId(c.cim), c.mail) << c.cim;
}

TEST(MailAddresses, ForumMessageIdsFromServiceSectionAndMessage) {
    EXPECT_EQ(ForumMessageId("COOKING", 4, 1001), "1001.4.cooking@forum.cim.invalid");
    // A forum message file and a thread file may spell the service differently.
    EXPECT_EQ(ForumMessageId("Cooking ", 4, 1001), ForumMessageId("COOKING", 4, 1001));
    EXPECT_EQ(ForumMessageId("GO PHOTO", 255, 4294967295u), "4294967295.255.go%20photo@forum.cim.invalid");
    EXPECT_EQ(ForumMessageId("", 0, 7), "7.0@forum.cim.invalid");
    EXPECT_NE(ForumMessageId("COOKING", 4, 1001), ForumMessageId("COOKING", 5, 1001));
}

// Every '%' of an ID begins a whole escape.
bool EscapesWhole(const std::string& id) {
    for (size_t i = id.find('%'); i != std::string::npos; i = id.find('%', i + 1)) {
        if (i + 2 >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(id[i + 2]))) {
            return false;
        }
    }
    return true;
}

// A Message-ID that would run past a sane length keeps a readable beginning and a hash of the
// whole: still a valid ID, the same for the same text, different for different ones.
TEST(MailAddresses, LongMessageIdsCutToAPrefixAndAHash) {
    std::string service;  // 255 letters of another script, six characters each when escaped
    for (int i = 0; i < 255; ++i) service += "\xC3\xA9";
    std::string otherService = service;
    otherService.replace(otherService.size() - 2, 2, "\xC3\xA8");  // differs in its last letter only
    const std::string longLocal(240, 'a');
    const std::string longDomain = std::string(245, 'h') + ".example";
    const struct {
        std::string id;
        std::string prefix;  // what the ID begins with
        std::string domain;  // and ends with
        size_t shortest = kLongestMessageId - 10;  // as much of the text as fits
    } cases[] = {
        {ForumMessageId(service, 4, 1001), "1001.4.%C3%A9%C3%A9", "@forum.cim.invalid"},
        {MessageIdOfMailId(service), "%C3%A9%C3%A9", "@mail.cim.invalid"},
        {MessageIdOfMailId("<" + longLocal + "@host.example>"), "aaaa", "@host.example"},
        {MessageIdOfMailId("x@" + longDomain), "x.", "@mail.cim.invalid", 35},  // no room at its own domain
        {MessageIdOfMailId(std::string(80, '.') + "!"), "%2E%2E", "@mail.cim.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_LE(c.id.size(), kLongestMessageId);
        EXPECT_GE(c.id.size(), c.shortest);
        EXPECT_TRUE(c.id.starts_with(c.prefix));
        EXPECT_TRUE(c.id.ends_with(c.domain));
        EXPECT_TRUE(IsMailAddress(c.id));
        EXPECT_TRUE(EscapesWhole(c.id));
    }
    EXPECT_EQ(ForumMessageId(service, 4, 1001), ForumMessageId(service, 4, 1001));
    EXPECT_NE(ForumMessageId(service, 4, 1001), ForumMessageId(otherService, 4, 1001));
    EXPECT_NE(MessageIdOfMailId(service), MessageIdOfMailId(otherService));
    // Up to the limit an ID stays as it is.
    const std::string fits = std::string(250 - 13, 'b') + "@host.example";
    EXPECT_EQ(MessageIdOfMailId(fits), fits);
    EXPECT_NE(MessageIdOfMailId("b" + fits), "b" + fits);
}

TEST(MailAddresses, DistinctMessageIdsAddTheMessagesHash) {
    EXPECT_EQ(DistinctMessageId("1001.4.cooking@forum.cim.invalid", "0123456789abcdef"),
              "1001.4.cooking.0123456789abcdef@forum.cim.invalid");
    EXPECT_EQ(DistinctMessageId("abc@host.example", "fedcba9876543210"), "abc.fedcba9876543210@host.example");
    // Near the limit the result is cut again, and still differs from the ID it was made from.
    const std::string id = std::string(236, 'c') + "@host.example";
    const std::string distinct = DistinctMessageId(id, "0123456789abcdef");
    EXPECT_LE(distinct.size(), kLongestMessageId);
    EXPECT_TRUE(IsMailAddress(distinct));
    EXPECT_NE(distinct, id);
    EXPECT_NE(distinct, DistinctMessageId(id, "0123456789abcdee"));
}

}  // namespace
}  // namespace dravlin::mail
