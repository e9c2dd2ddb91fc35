#include "mail/mail_addresses.h"

#include <gtest/gtest.h>

namespace dravlin::mail {
namespace {

struct AddressCase {
    const char* cim;
    const char* mail;
};

TEST(MailAddresses, CimAddressesBecomeMailAddresses) {
    const AddressCase cases[] = {
        {"76543,210", "76543.210@compuserve.com"},
        {" 76543, 210 ", "76543.210@compuserve.com"},
        {"INTERNET:per.holm@example.se", "per.holm@example.se"},
        {"internet: tom@bakery.example", "tom@bakery.example"},
        {"tom@bakery.example", "tom@bakery.example"},
        // Gateway forms keep their whole text, quoted, at the gateways' host.
        {"MHS:John@Acme", "\"MHS:John@Acme\"@compuserve.com"},
        {"FAX:1-555-0100", "\"FAX:1-555-0100\"@compuserve.com"},
        {"INTERNET:not an address", "\"INTERNET:not an address\"@compuserve.com"},
        {"76543,21a", "\"76543,21a\"@compuserve.com"},
        {",210", "\",210\"@compuserve.com"},
        {"say \"hi\"", "\"say \\\"hi\\\"\"@compuserve.com"},
        {"", ""},
        {"   ", ""},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(MailAddressOf(c.cim), c.mail) << c.cim;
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

}  // namespace
}  // namespace dravlin::mail
