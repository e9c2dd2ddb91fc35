/*
 * Builds one sample thread file whose messages form two trees and one loose answer. Post fills a
 * ThreadMessage from the links, the dates and two Member constants; ForumThreadSamples sets the
 * thread's own fields, lists the messages and counts them, and the fixture makes the bytes. The
 * links are written by hand and have to agree in both directions: 1001 names 1002 as its first
 * child, 1002 names 1004 as its next sibling, and both name 1001 as their parent.
 */
#include "tools/fixtures/forum_thread_fixture.h"
#include "tools/samples/sample_set.h"

namespace dravlin::tools {
namespace {

using test::Date;
using test::ForumThread;
using test::ThreadMessage;

struct Member {
    std::string name;
    std::string address;
};

// Stands in for a recipient when a message goes to the whole forum; it has no address.
const Member kAll{"All", ""};
// Accented letters are single bytes. A hex escape runs on for as long as hex digits follow, so it
// may stand before an l but not before a letter from a to f: in the bodies below, the literal is
// split between the degree sign's \xB0 and the C after it.
const Member kHelene{"H\xE9l\xE8ne Martin", "76543,210"};
const Member kTom{"Tom Becker", "71234,5678"};
const Member kGiuseppe{"Giuseppe Rossi", "74001,1122"};
const Member kAna{"Ana Lu\xEDsa Ferreira", "73555,4040"};
const Member kPaul{"Paul Dubois", "70712,3003"};
const Member kJurgen{"J\xFCrgen Wei\xDF", "100444,77"};
const Member kSoren{"S\xF8ren Kj\xE6rgaard", "102030,405"};

// Four numbers of one type stand in a row, so the compiler does not notice two that are swapped.
// Zero means no such message. The reply count covers direct answers: 1001 has 2, namely 1002 and
// 1004, although 1003 and 1008 lie below them.
ThreadMessage Post(uint32_t id, uint32_t parent, uint32_t firstChild, uint32_t nextSibling, uint8_t replies,
                   test::CimDate created, const Member& from, const Member& to, const std::string& body) {
    ThreadMessage message;
    message.id = id;
    message.parent = parent;
    message.firstChild = firstChild;
    message.nextSibling = nextSibling;
    message.replies = replies;
    message.created = created;
    // One date for all messages, as if fetched together: after the newest was written (21:38:44)
    // and five seconds before the header's last update.
    message.received = Date(1996, 3, 14, 21, 40, 0);
    message.author = from.name;
    message.authorAddress = from.address;
    message.recipient = to.name;
    message.recipientAddress = to.address;
    message.body = body;
    return message;
}

}  // namespace

std::vector<SampleFile> ForumThreadSamples() {
    ForumThread thread;
    // The two dates run backwards here: created is the later one, and received equals the creation
    // date of message 1001.
    thread.header.created = Date(1996, 3, 14, 21, 40, 5);  // the last update
    thread.header.received = Date(1996, 3, 9, 8, 12, 0);   // the thread's start
    thread.header.subject = "Sourdough starter keeps failing";
    thread.header.creatorName = "CompuServe";
    thread.header.serviceName = "COOKING";
    thread.sectionId = 4;
    thread.serviceName = "COOKING";
    thread.threadId = 305419;
    thread.sectionName = "Breads & Doughs";
    thread.forumName = "Bakers' Corner Forum";
    thread.subject = "Sourdough starter keeps failing";
    // The list below is in the order of the numbers, which is not the order of the dates: 1004 was
    // written on the evening before 1003. The parent 999 of message 1005 is not in the list.
    thread.highWaterMark = 0x0004A2F1;

    // Two questions started the thread; one answer refers to a message that has scrolled off
    // the forum since.
    thread.messages = {
        Post(1001, 0, 1002, 0, 2, Date(1996, 3, 9, 8, 12, 0), kHelene, kAll,
             "My starter rises for two days, then collapses and smells of nail polish.\r\n"
             "I feed it 50 g flour and 50 g water every morning, kitchen at 18\xB0"
             "C.\r\n\r\n"
             "What am I doing wrong?@bMerci d'avance,@bH\xE9l\xE8ne\r\n"),
        Post(1002, 1001, 1003, 1004, 1, Date(1996, 3, 9, 13, 5, 41), kTom, kHelene,
             "The smell means it is hungry. Feed it twice a day for a week and keep a little\r\n"
             "back each time (discard the rest, or make pancakes).\r\n\r\n"
             "@lMy schedule:\r\n"
             "  08:00  1 part starter, 2 parts flour, 2 parts water\r\n"
             "  20:00  the same again@l\r\n\r\n"
             "Write to me at tom@@bakery.example if it still sulks.\r\n"),
        Post(1003, 1002, 0, 0, 0, Date(1996, 3, 10, 9, 30, 2), kHelene, kTom,
             "Twice a day it is. After three days it already doubles in six hours and smells\r\n"
             "of yoghurt \xE0 la place of nail polish. Thank you!\r\n"),
        Post(1004, 1001, 1008, 0, 1, Date(1996, 3, 9, 19, 47, 13), kGiuseppe, kHelene,
             "Also check your flour: bleached flour has fewer wild yeasts. A spoon of whole\r\n"
             "rye in every feeding works wonders \xAB come per magia \xBB.\r\n"),
        Post(1005, 999, 0, 0, 0, Date(1996, 3, 10, 22, 1, 59), kAna, kPaul,
             "As I wrote in my answer last week: keep the jar loosely covered, never sealed,\r\n"
             "or it will push the lid off. Mine did, \xE7" "a fait peur at 3 a.m.\r\n"),
        Post(1006, 0, 1007, 0, 1, Date(1996, 3, 11, 7, 55, 0), kJurgen, kAll,
             "Another question in the same vein: can a starter live on rye alone?\r\n"
             "Gr\xFC\xDF"
             "e aus M\xFCnchen.\r\n"),
        Post(1007, 1006, 1009, 0, 1, Date(1996, 3, 11, 16, 20, 30), kTom, kJurgen,
             "Yes. Rye starters are the easiest of all; they like it a little warmer,\r\n"
             "around 25\xB0"
             "C, and a stiffer dough (\xBD part water).\r\n"),
        Post(1008, 1004, 0, 0, 0, Date(1996, 3, 12, 10, 10, 10), kHelene, kGiuseppe,
             "I switched to unbleached flour with a spoon of rye, as you said. Grazie mille!\r\n"),
        Post(1009, 1007, 0, 0, 0, Date(1996, 3, 14, 21, 38, 44), kSoren, kTom,
             "Agreed. My rye starter is eleven years old and has survived two moves and a\r\n"
             "power failure.@b@bS\xF8ren\r\n"),
    };
    // Taken from the list once it is complete, so a message added above is counted without a
    // change here. The field has 16 bits and holds up to 65535.
    thread.messageCount = static_cast<uint16_t>(thread.messages.size());

    return {{"sourdough.thd", test::ThreadFile(thread).Bytes()}};
}

}  // namespace dravlin::tools
