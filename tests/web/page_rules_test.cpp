// The rules by which the archive's pages hold a cabinet's texts: escaping for each place,
// links made from URLs, file names, the words and lists of the search index, dates, and the
// thread tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "web/dates.h"
#include "web/escaping.h"
#include "web/search_words.h"
#include "web/site_names.h"
#include "web/thread_tree.h"

namespace dravlin::web {
namespace {

// One input and what it becomes in three places. The expected values differ in their quotes: html
// leaves both kinds alone, attribute writes &quot; and &#39; because a quote could end the value,
// and script puts a backslash before the double quote and leaves the single one.
struct EscapeCase {
    std::string text;
    std::string html;
    std::string attribute;
    // The escaped text alone, without the quotes of a string literal: AppendScriptString is
    // expected to add none, so its caller has to supply them.
    std::string script;
};

TEST(PageRules, EveryTextIsEscapedForWhereItGoes) {
    // The text with the NUL gives its length, 12, since a string made from the bare literal would
    // stop at the NUL. Bytes that are no UTF-8 cost one U+FFFD each: the cut-off sequence e2 82
    // gives two and the encoded surrogate ed a0 80 gives three, while a well-formed noncharacter
    // such as ef bf be gives a single one.
    const EscapeCase cases[] = {
        {"plain text", "plain text", "plain text", "plain text"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;", "&lt;script&gt;alert(1)&lt;/script&gt;",
         "\\u003cscript\\u003ealert(1)\\u003c/script\\u003e"},
        {"\"><img src=x onerror=alert(1)>", "\"&gt;&lt;img src=x onerror=alert(1)&gt;",
         "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;", "\\\"\\u003e\\u003cimg src=x onerror=alert(1)\\u003e"},
        {"it's & that", "it's &amp; that", "it&#39;s &amp; that", "it's \\u0026 that"},
        {"back\\slash", "back\\slash", "back\\slash", "back\\\\slash"},
        {"<!-- x", "&lt;!-- x", "&lt;!-- x", "\\u003c!-- x"},
        // Line and paragraph separators end a line of script in older engines.
        {"a\u2028b\u2029c", "a\u2028b\u2029c", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r", "tab\tline\nreturn\r", "tab\\tline\\nreturn\\r"},
        // Controls no page may hold show as their pictures; C1 controls, noncharacters and
        // bytes that are no UTF-8 as U+FFFD.
        {std::string("nul\0esc\x1b"
                     "del\x7f",
                     12),
         "nul\u2400esc\u241bdel\u2421", "nul\u2400esc\u241bdel\u2421", "nul\u2400esc\u241bdel\u2421"},
        {"c1\xc2\x85 nc\xef\xbf\xbe", "c1\uFFFD nc\uFFFD", "c1\uFFFD nc\uFFFD", "c1\uFFFD nc\uFFFD"},
        {"bad\xff\xc3(\xe2\x82 \xed\xa0\x80 \xc0\xaf", "bad\uFFFD\uFFFD(\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD",
         "bad\uFFFD\uFFFD(\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD",
         "bad\uFFFD\uFFFD(\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD"},
        {"caf\u00e9 \U0001F600", "caf\u00e9 \U0001F600", "caf\u00e9 \U0001F600", "caf\u00e9 \U0001F600"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(HtmlText(c.text), c.html) << c.text;
        EXPECT_EQ(Attribute(c.text), c.attribute) << c.text;
        // A new string for each case, because AppendScriptString adds to what is there.
        std::string script;
        AppendScriptString(script, c.text);
        EXPECT_EQ(script, c.script) << c.text;
    }
}

TEST(PageRules, OnlyUrlsOfSafeSchemesBecomeLinks) {
    // Builds the expected link with the same escapers the page uses, so this test checks where a
    // URL starts and ends; the escaping itself is pinned by the test above.
    const auto link = [](const std::string& url) {
        return "<a href=\"" + Attribute(url) + "\" rel=\"nofollow noopener noreferrer\">" + HtmlText(url) + "</a>";
    };
    const struct {
        std::string text;
        std::string linked;
    } cases[] = {
        {"see http://example.com/x.", "see " + link("http://example.com/x") + "."},
        {"HTTPS://Example.com/a?b=1&c=2, then", link("HTTPS://Example.com/a?b=1&c=2") + ", then"},
        {"(ftp://ftp.example.com/pub) and mailto:ann@example.com!",
         "(" + link("ftp://ftp.example.com/pub") + ") and " + link("mailto:ann@example.com") + "!"},
        {"http://en.example.org/wiki/Modem_(device) ok", link("http://en.example.org/wiki/Modem_(device)") + " ok"},
        {"<http://example.com/\"onmouseover=\"x>", "&lt;" + link("http://example.com/") + "\"onmouseover=\"x&gt;"},
        {"javascript:alert(1) data:text/html,<b> vbscript:x file:///etc/passwd",
         "javascript:alert(1) data:text/html,&lt;b&gt; vbscript:x file:///etc/passwd"},
        {"xhttp://example.com http:// mailto:", "xhttp://example.com http:// mailto:"},
        {"caf\u00e9 http://example.com/caf\u00e9", "caf\u00e9 " + link("http://example.com/caf") + "\u00e9"},
        {"a<b http://x.example/?q=<script>", "a&lt;b " + link("http://x.example/?q=") + "&lt;script&gt;"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendLinkedText(out, c.text);
        EXPECT_EQ(out, c.linked) << c.text;
    }
}

TEST(PageRules, NamesAreMadeFromNumbersAndTheContentType) {
    EXPECT_EQ(MessagePath(12), "m/12.html");
    EXPECT_EQ(ThreadPath(5), "t/5.html");
    EXPECT_EQ(FolderPath(3, ListOrder::kDate), "f/3-date.html");
    EXPECT_EQ(FolderPath(3, ListOrder::kAuthor), "f/3-author.html");
    EXPECT_EQ(FolderPath(3, ListOrder::kSubject), "f/3-subject.html");
    // The path is built from the two numbers and an ending looked up by type, so no part of the
    // type's own text reaches it: "../../etc/passwd" gets the ending of an unknown type, .bin. The
    // lookup ignores case, as Text/HTML shows.
    const struct {
        std::string contentType;
        std::string path;
    } attachments[] = {
        {"image/gif", "a/7/1.gif"},          {"image/jpeg", "a/7/1.jpg"},
        {"text/plain", "a/7/1.txt"},         {"application/octet-stream", "a/7/1.bin"},
        {"Text/HTML", "a/7/1.html.txt"},  // a browser would open these as pages or run them
        {"image/svg+xml", "a/7/1.svg.txt"},  {"application/xml", "a/7/1.xml.txt"},
        {"text/javascript", "a/7/1.js.txt"}, {"application/x-unknown", "a/7/1.bin"},
        {"../../etc/passwd", "a/7/1.bin"},
    };
    for (const auto& c : attachments) EXPECT_EQ(AttachmentPath(7, 1, c.contentType), c.path) << c.contentType;
}

TEST(PageRules, WordsAreFoldedRunsOfLettersAndDigits) {
    // Each word comes once, in lower case, sorted by code point (ø after s) and ended by a line
    // feed. A run longer than kLongestWord is dropped, not shortened, so the y's leave nothing
    // behind. The signs × and ÷ split words although they stand among the accented letters in
    // Latin-1.
    const struct {
        std::vector<std::string> texts;
        std::string words;
    } cases[] = {
        {{"The Modem, the MODEM; 14400-bps!"}, "14400\nbps\nmodem\nthe\n"},
        {{"Café MÜLLER Øresund Straße"}, "café\nmüller\nstraße\nøresund\n"},
        {{"a×b÷c — d…e “f”"}, "a\nb\nc\nd\ne\nf\n"},
        {{"subject", "Author Name", "body subject"}, "author\nbody\nname\nsubject\n"},
        {{std::string(kLongestWord, 'x') + " " + std::string(kLongestWord + 1, 'y') + " z"},
         std::string(kLongestWord, 'x') + "\nz\n"},
        {{"<script>alert(1)</script>", "bad\xff\xc3(bytes"}, "1\nalert\nbad\nbytes\nscript\n"},
        {{""}, ""},
    };
    // The views point into c.texts, which outlives the call. The failure message reads the first
    // text, so a case needs at least one, if only an empty one.
    for (const auto& c : cases) {
        EXPECT_EQ(DistinctWords(std::vector<std::string_view>(c.texts.begin(), c.texts.end())), c.words)
            << c.texts.front();
    }
}

TEST(PageRules, TheIndexSortsWordsAsTheScriptComparesThem) {
    // UTF-16 order puts the code points above U+FFFF before U+E000..U+FFFF, unlike UTF-8.
    EXPECT_TRUE(Utf16Less("\U0001F600", "\uFF21"));
    // U+1F600 is the pair D83D DE00 in UTF-16, and D83D is below FF21; compared as UTF-8 bytes the
    // order would be the reverse.
    EXPECT_FALSE(Utf16Less("\uFF21", "\U0001F600"));
    EXPECT_TRUE(Utf16Less("ab", "abc"));
    EXPECT_TRUE(Utf16Less("abc", "abd"));
    // Equal words are not less than each other, which a sort needs of its comparison.
    EXPECT_FALSE(Utf16Less("abc", "abc"));
    EXPECT_TRUE(Utf16Less("z", "\u00e9"));
    // Both share the first unit D83D, so the second one, DE00 against DE01, has to decide.
    EXPECT_TRUE(Utf16Less("\U0001F600", "\U0001F601"));
}

TEST(PageRules, NumberListsStoreDifferencesInBase32) {
    // Digits that go on are written from A upwards and the last digit of a number as 0 to 9 and a
    // to v, so numbers need no separator. The list 31, 32, 64 holds the differences 31, 1 and 32,
    // written v, 1 and B0.
    const struct {
        std::vector<uint32_t> numbers;
        std::string list;
    } cases[] = {
        {{1, 2, 3, 4}, "1111"},
        {{31, 32, 64}, "v1B0"},  // 32 is 1 * 32 + 0: a digit that goes on, then the last
        {{5, 1029}, "5BA0"},     // 1024 is 1 * 32^2
        {{4000000000u}, "DXGWKA0"},
    };
    for (const auto& c : cases) {
        std::string list;
        // Starting from 0 stores the first number whole. The numbers of a case must rise, since
        // the differences are unsigned.
        uint32_t previous = 0;
        for (const uint32_t number : c.numbers) {
            AppendNumberList(list, previous, number);
            previous = number;
        }
        EXPECT_EQ(list, c.list);
    }
}

TEST(PageRules, DatesAreInIsoOrderInTheZoneGiven) {
    // 1996-03-15 13:02:07 UTC
    const int64_t time = 826894927;
    EXPECT_EQ(IsoMinute(time, 3600), "1996-03-15 14:02");
    // Offsets are seconds east of UTC. Fourteen hours before 13:02 is 23:02 of the day before, so
    // the day has to be worked out after the shift.
    EXPECT_EQ(IsoDay(time, -14 * 3600), "1996-03-14");
    // The minus sign covers the hours and the minutes alike: 13:02:07 less 9:30 is 03:32:07.
    EXPECT_EQ(IsoSecondWithZone(time, -(9 * 3600 + 30 * 60)), "1996-03-15 03:32:07 -09:30");
    EXPECT_EQ(IsoMachineDate(time, 0), "1996-03-15T13:02:07+00:00");
    // 2000 is divisible by 400 and has a 29 February; 2100, below, has none.
    EXPECT_EQ(IsoMinute(951782400, 0), "2000-02-29 00:00");
    // A time before 1970 has to round down to the earlier minute and day, where plain integer
    // division would round towards zero.
    EXPECT_EQ(IsoMinute(-1, 0), "1969-12-31 23:59");
    EXPECT_EQ(IsoMinute(4107542400, 0), "2100-03-01 00:00");
}

TEST(PageRules, ThreadsAreTreesOfWhoAnsweredWhom) {
    // parents holds for each message the index of the one it answers, or kRoot. In the loop a, b,
    // c the link from a to c is the one cut, because a comes first in the file; d, which hangs on
    // the loop, keeps its parent.
    const struct {
        std::vector<std::string> ids;
        std::vector<std::string> inReplyTo;
        std::vector<int32_t> parents;
    } cases[] = {
        {{"a", "b", "c", "d"}, {"", "a", "a", "b"}, {kRoot, 0, 0, 1}},
        // A parent outside the file, and an answer to itself, start branches of their own.
        {{"a", "b", "c"}, {"x", "b", "a"}, {kRoot, kRoot, 0}},
        // A parent later in the file is still the parent.
        {{"b", "a"}, {"a", ""}, {1, kRoot}},
        // A loop is drawn from its first message in the file.
        {{"a", "b", "c", "d"}, {"c", "a", "b", "c"}, {kRoot, 0, 1, 2}},
        {{"r", "x", "y"}, {"", "y", "x"}, {kRoot, kRoot, 1}},
        // Two messages of one ID: answers go to the first.
        {{"a", "a", "b"}, {"", "", "a"}, {kRoot, kRoot, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ThreadParents(c.ids, c.inReplyTo), c.parents) << c.ids.size();

    const std::vector<int32_t> parents = {kRoot, 0, 0, 1, kRoot};
    const auto number = [](std::string& out, size_t i) { out += std::to_string(i); };
    std::string tree;
    // The result is the deepest level, counted from 1: message 3 answers 1, which answers 0.
    EXPECT_EQ(AppendTree(tree, parents, number), 3u);
    EXPECT_EQ(tree,
              "<ul>\n<li>0\n<ul>\n<li>1\n<ul>\n<li>3</li>\n</ul></li>\n<li>2</li>\n</ul></li>\n<li>4</li>\n</ul>\n");
    std::string none;
    EXPECT_EQ(AppendTree(none, {}, number), 0u);
    EXPECT_EQ(none, "");

    // A chain far deeper than any stack drawn whole, never nested deeper than the nested levels
    // and their flat list.
    std::vector<int32_t> chain(100000);
    // The first entry becomes -1 and has to equal kRoot, or the chain would have no start.
    for (size_t i = 0; i < chain.size(); ++i) chain[i] = static_cast<int32_t>(i) - 1;
    std::string deep;
    EXPECT_EQ(AppendTree(deep, chain, [](std::string& out, size_t) { out += 'x'; }), 100000u);
    // The markup holds no letter x, so the count is the number of messages drawn.
    EXPECT_EQ(std::count(deep.begin(), deep.end(), 'x'), 100000);
    std::string closed;
    for (uint32_t i = 0; i < kNestedTreeLevels; ++i) closed += "</ul></li>\n";
    EXPECT_TRUE(deep.ends_with(
        "<span class=\"level\"><span aria-hidden=\"true\">↳</span> level 100000</span> x</li>\n" + closed + "</ul>\n"));
    size_t open = 0;
    size_t deepest = 0;
    // Each "ul" belongs to a list tag, and the character before it tells the closing tag from the
    // opening one. The tree starts with "<ul>", so there is always a character before the match.
    for (size_t at = deep.find("ul"); at != std::string::npos; at = deep.find("ul", at + 2)) {
        open = deep[at - 1] == '/' ? open - 1 : open + 1;
        deepest = std::max(deepest, open);
    }
    EXPECT_EQ(deepest, kNestedTreeLevels + 1);
}

TEST(PageRules, BelowTheNestedLevelsAThreadGoesOnInOneMarkedList) {
    // Messages 0 to 33 each answer the one before; 34 answers 32, 35 answers 31 and 36 is a
    // root of its own: 32 and 35 stand at level 33, 33 and 34 at level 34.
    std::vector<int32_t> parents(37);
    // As in the chain above, message 0 gets -1 and so is the root.
    for (int32_t i = 0; i < 34; ++i) parents[i] = i - 1;
    parents[34] = 32;
    parents[35] = 31;
    parents[36] = kRoot;
    std::string tree;
    EXPECT_EQ(AppendTree(tree, parents, [](std::string& out, size_t i) { out += std::to_string(i); }), 34u);

    // The outer list and those opened by messages 0 to 30 make 32 nested lists. Message 31 stands
    // at level 32 and opens the flat one.
    std::string nested = "<ul>\n";
    for (int i = 0; i < 31; ++i) nested += "<li>" + std::to_string(i) + "\n<ul>\n";
    std::string closed;
    // One closing for each of the messages 0 to 31, the first of them ending the flat list.
    // Message 35 comes after 34 because the answers below 32 are drawn before the next answer to
    // 31.
    for (int i = 0; i < 32; ++i) closed += "</ul></li>\n";
    EXPECT_EQ(tree, nested +
                        "<li>31\n<ul class=\"flat\">\n"
                        "<li><span class=\"level\"><span aria-hidden=\"true\">↳</span> level 33</span> 32</li>\n"
                        "<li><span class=\"level\"><span aria-hidden=\"true\">↳</span> level 34</span> 33</li>\n"
                        "<li><span class=\"level\"><span aria-hidden=\"true\">↳</span> level 34</span> 34</li>\n"
                        "<li><span class=\"level\"><span aria-hidden=\"true\">↳</span> level 33</span> 35</li>\n" +
                        closed + "<li>36</li>\n</ul>\n");
}

}  // namespace
}  // namespace dravlin::web
