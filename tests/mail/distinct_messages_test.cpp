#include "mail/distinct_messages.h"

#include <gtest/gtest.h>

#include "mail/mail_addresses.h"

namespace dravlin::mail {
namespace {

SerializedMessage Message(const std::string& id, const std::string& identity) {
    SerializedMessage message;
    message.messageId = id;
    message.identity = identity;
    message.bytes = "From: a@example.com\nMessage-Id: <" + id + ">\n\nText\n";
    message.fingerprint = std::string(32, '0');
    return message;
}

TEST(DistinctMessages, TheFirstKeepsItsIdTheSameMessageToo) {
    const std::string a = "aaaaaaaaaaaaaaaa", b = "bbbbbbbbbbbbbbbb", c = "cccccccccccccccc";
    const std::string x = "1.2.forum@forum.cim.invalid";
    DistinctMessages distinct;
    std::vector<SerializedMessage> first = {Message(x, a), Message(x, a), Message(x, b)};
    distinct.Settle(first);
    EXPECT_EQ(first[0].messageId, x);
    EXPECT_EQ(first[1].messageId, x);  // the same message again, in the same file
    EXPECT_EQ(first[2].messageId, DistinctMessageId(x, b));
    EXPECT_EQ(first[2].bytes, "From: a@example.com\nMessage-Id: <" + DistinctMessageId(x, b) + ">\n\nText\n");

    // Later files: the same messages get the same IDs again, a file that stores the ID made for
    // another message gets one of its own.
    std::vector<SerializedMessage> later = {Message(x, b), Message(x, a), Message(DistinctMessageId(x, b), c),
                                            Message("other@example.com", c)};
    distinct.Settle(later);
    EXPECT_EQ(later[0].messageId, DistinctMessageId(x, b));
    EXPECT_EQ(later[1].messageId, x);
    EXPECT_EQ(later[2].messageId, DistinctMessageId(DistinctMessageId(x, b), c));
    EXPECT_EQ(later[3].messageId, "other@example.com");
    EXPECT_EQ(later[3].fingerprint, std::string(32, '0'));  // untouched
    EXPECT_NE(later[2].fingerprint, std::string(32, '0'));
}

}  // namespace
}  // namespace dravlin::mail
