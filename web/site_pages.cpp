/*
 * Builds the HTML of the archive's pages and the script of the search index from the catalogue.
 * LinkSite comes first for folder and message pages, which read its SiteLinks; the index, the
 * thread pages and the search script need the catalogue alone. Messages, folders and threads are
 * indexes from 0 in here and gain 1 only where a file name is made. A message's page is written in
 * two halves around a body that the caller appends between them. Names and subjects written here
 * go through the escaper for their place: text, attribute or script string.
 */
#include "web/site_pages.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "web/dates.h"
#include "web/escaping.h"
#include "web/page_frame.h"
#include "web/search_words.h"
#include "web/thread_tree.h"

namespace dravlin::web {
namespace {

// Marks a missing parent or neighbour. As the largest uint32_t it can't be confused with a
// message's index, but adding 1 to it wraps to 0, so it must be tested before a page number is
// made.
constexpr uint32_t kNone = SiteLinks::kNone;

std::string Number(size_t n) {
    return std::to_string(n);
}

// The view points into the catalogue's own string, so it lasts only as long as the catalogue stays
// alive and unchanged.
std::string_view SubjectOf(const CataloguedMessage& message) {
    return message.subject.empty() ? kNoSubject : std::string_view(message.subject);
}

std::string_view NameOf(const CataloguedMessage& message) {
    return message.authorName.empty() ? kNoName : std::string_view(message.authorName);
}

// Empty for a message without a date, which leaves its table cell blank. The time is written with
// the message's own offset from UTC.
std::string MinuteOf(const CataloguedMessage& message) {
    return message.time ? IsoMinute(*message.time, message.utcOffset) : std::string();
}

// The subject without the answer prefixes ("Re: ", "RE:", "re[2]:") that would part a thread.
std::string_view BareSubject(std::string_view subject) {
    // Each turn drops leading spaces and one prefix, so stacked prefixes all go: "Re: RE[2]: Plan"
    // becomes "RE[2]: Plan" and then "Plan". The loop ends at the first text that is no prefix.
    while (true) {
        while (!subject.empty() && subject.front() == ' ') subject.remove_prefix(1);
        // Setting bit 0x20 turns 'R' into 'r' and 'E' into 'e', so any mix of cases matches. The
        // shortest prefix, "re:", has three characters, and the size test also keeps the two reads
        // inside the text.
        if (subject.size() < 3 || (subject[0] | 0x20) != 'r' || (subject[1] | 0x20) != 'e') return subject;
        size_t at = 2;
        if (at < subject.size() && subject[at] == '[') {
            while (at < subject.size() && subject[at] != ']') ++at;
            // Steps past the ']'. When there is none, the position ends one beyond the size, which
            // is why the next test is >= and not ==.
            ++at;
        }
        // Without the colon it is an ordinary word: "Report" has 'p' at position 2 and is returned
        // whole.
        if (at >= subject.size() || subject[at] != ':') return subject;
        subject.remove_prefix(at + 1);
    }
}

// The messages of a folder in an order; ties by date, then by the order of the plan, so the
// same cabinet always gives the same lists.
std::vector<uint32_t> Ordered(const Catalogue& catalogue, const std::vector<uint32_t>& messages, ListOrder order) {
    std::vector<uint32_t> ordered = messages;
    // A strict order over indexes, as the sort requires. Times are compared as they are, without
    // the offsets, and the index decides between equal times or two messages without a date.
    const auto byDate = [&](uint32_t a, uint32_t b) {
        const auto& x = catalogue.messages[a].time;
        const auto& y = catalogue.messages[b].time;
        // A message without a date comes after the dated ones.
        if (x.has_value() != y.has_value()) return x.has_value();
        if (x && *x != *y) return *x < *y;
        return a < b;
    };
    if (order == ListOrder::kDate) {
        std::stable_sort(ordered.begin(), ordered.end(), byDate);
        return ordered;
    }
    // One slot for each message of the catalogue, so that a key is found by the message's index;
    // only the slots of this folder's messages are filled. Folding once here saves doing it again
    // at each comparison of the sort.
    std::vector<std::string> keys(catalogue.messages.size());
    for (const uint32_t m : messages) {
        const CataloguedMessage& message = catalogue.messages[m];
        // The key is made from the raw author or subject and not from the placeholder that the
        // page shows, so a message without one isn't sorted under the placeholder's letters.
        // Answers sort beside the message they answer, since the prefixes are gone from the key.
        keys[m] = FoldText(order == ListOrder::kAuthor ? message.authorName : BareSubject(message.subject));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&](uint32_t a, uint32_t b) {
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return byDate(a, b);
    });
    return ordered;
}

// The caller gives in top the way from its page to the archive's root, "../" for a page one
// directory down. Index 11 links to "m/12.html".
void AppendMessageLink(std::string& out, const Catalogue& catalogue, uint32_t message, std::string_view top) {
    out += "<a href=\"";
    out += top;
    out += MessagePath(message + 1);
    out += "\">";
    AppendHtmlText(out, SubjectOf(catalogue.messages[message]));
    out += "</a>";
}

// "subject — author, date": a message named in a list of links.
void AppendMessageEntry(std::string& out, const Catalogue& catalogue, uint32_t message, std::string_view top) {
    const CataloguedMessage& entry = catalogue.messages[message];
    AppendMessageLink(out, catalogue, message, top);
    out += " <span class=\"by\">";
    AppendHtmlText(out, NameOf(entry));
    // The comma belongs to the date, so an undated message ends after its author's name.
    if (entry.time) {
        out += ", ";
        out += MinuteOf(entry);
    }
    out += "</span>";
}

// Expects the messages in date order and takes the first and last that have a date. Each day is
// reckoned with its own message's offset; equal days are written once, and a folder without dates
// gives an empty string.
std::string DateRange(const Catalogue& catalogue, const std::vector<uint32_t>& byDate) {
    std::vector<uint32_t> dated;
    for (const uint32_t m : byDate) {
        if (catalogue.messages[m].time) dated.push_back(m);
    }
    if (dated.empty()) return {};
    const CataloguedMessage& first = catalogue.messages[dated.front()];
    const CataloguedMessage& last = catalogue.messages[dated.back()];
    const std::string from = IsoDay(*first.time, first.utcOffset);
    const std::string to = IsoDay(*last.time, last.utcOffset);
    return from == to ? from : from + " – " + to;
}

std::string FolderTitle(const Catalogue& catalogue, uint32_t folder) {
    const std::string& name = catalogue.folders[folder].name;
    return name.empty() ? std::string(kNoName) : name;
}

// A thread is named after its first message in the thread's own order, and one without messages
// gets the placeholder.
std::string_view ThreadSubject(const Catalogue& catalogue, const CataloguedThread& thread) {
    return thread.messages.empty() ? kNoSubject : SubjectOf(catalogue.messages[thread.messages.front()]);
}

}  // namespace

SiteLinks LinkSite(const Catalogue& catalogue) {
    const size_t count = catalogue.messages.size();
    SiteLinks links;
    links.parent.assign(count, kNone);
    links.replies.resize(count);
    links.previous.assign(count, kNone);
    links.next.assign(count, kNone);
    // The keys are views of the catalogue's strings, which is enough because the map ends with
    // this function.
    std::unordered_map<std::string_view, uint32_t> byId;
    // try_emplace keeps the entry already there, so of several messages with one Message-ID the
    // first in the plan receives the answers.
    for (uint32_t m = 0; m < count; ++m) byId.try_emplace(catalogue.messages[m].messageId, m);
    for (uint32_t m = 0; m < count; ++m) {
        const std::string& parent = catalogue.messages[m].inReplyTo;
        if (parent.empty()) continue;
        const auto found = byId.find(parent);
        // An answer to a message outside the catalogue, or to itself, stays without a parent.
        // Longer loops remain as they are: if two messages answer each other, each is both parent
        // and reply of the other, so code that follows these links upwards must guard against
        // going round.
        if (found == byId.end() || found->second == m) continue;
        links.parent[m] = found->second;
        // Since m only grows, each list of replies comes out in the order of the plan.
        links.replies[found->second].push_back(m);
    }
    for (uint32_t f = 0; f < catalogue.folders.size(); ++f) {
        std::vector<std::vector<uint32_t>> orders;
        // Pushed in the order of kListOrders, which is also the order of the enum's values;
        // FolderPage relies on this when it uses the value as an index.
        for (const ListOrder order : kListOrders)
            orders.push_back(Ordered(catalogue, catalogue.folders[f].messages, order));
        // Previous and next go through the messages whose first folder this is, by date.
        uint32_t before = kNone;
        // The front list is the one by date, because kListOrders begins with kDate.
        for (const uint32_t m : orders.front()) {
            // A message can be listed in several folders but has only one previous and one next.
            // Without this test a later folder would overwrite them and the chains of two folders
            // would run into each other.
            if (catalogue.messages[m].folder != f) continue;
            if (before != kNone) {
                links.previous[m] = before;
                links.next[before] = m;
            }
            // Moves on only for messages of this chain, so those passed over leave no gap: if 4, 7
            // and 9 are listed and 7 belongs to another folder, 4 and 9 become neighbours.
            before = m;
        }
        links.orders.push_back(std::move(orders));
    }
    return links;
}

std::string IndexPage(const Catalogue& catalogue) {
    std::string out;
    AppendPageStart(out, PageStart{"Filing cabinet", PagePlace::kTop});
    out += "<h1>Filing cabinet</h1>\n<p>";
    // Counts each message of the catalogue once, while the rows below count it in every folder
    // that lists it, so the rows can add up to more than this number.
    out += Number(catalogue.messages.size());
    out += catalogue.messages.size() == 1 ? " message" : " messages";
    out += " in ";
    out += Number(catalogue.folders.size());
    out += catalogue.folders.size() == 1 ? " folder" : " folders";
    out += ". <a href=\"search.html\">Search</a> them by words of subject, author and text.</p>\n";
    out +=
        "<table class=\"folders\">\n<thead><tr><th>Folder</th><th>Messages</th><th>Dates</th></tr></thead>\n<tbody>\n";
    for (uint32_t f = 0; f < catalogue.folders.size(); ++f) {
        const CataloguedFolder& folder = catalogue.folders[f];
        out += "<tr><td><a href=\"";
        out += FolderPath(f + 1, ListOrder::kDate);
        out += "\">";
        AppendHtmlText(out, FolderTitle(catalogue, f));
        out += "</a></td><td class=\"count\">";
        out += Number(folder.messages.size());
        out += "</td><td class=\"date\">";
        // This page gets no SiteLinks, so the date order that DateRange needs is worked out here.
        out += DateRange(catalogue, Ordered(catalogue, folder.messages, ListOrder::kDate));
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    AppendPageEnd(out);
    return out;
}

std::string FolderPage(const Catalogue& catalogue, const SiteLinks& links, uint32_t folder, ListOrder order) {
    const CataloguedFolder& entry = catalogue.folders[folder];
    const std::string title = FolderTitle(catalogue, folder);
    // The folder and the order must be ones that LinkSite has filled; neither index is checked.
    const std::vector<uint32_t>& messages = links.orders[folder][static_cast<size_t>(order)];
    std::string out;
    AppendPageStart(out,
                    PageStart{title, PagePlace::kOneDown, false, {{FolderPath(folder + 1, ListOrder::kDate), title}}});
    out += "<h1>";
    AppendHtmlText(out, title);
    out += "</h1>\n<p>";
    out += Number(messages.size());
    out += messages.size() == 1 ? " message" : " messages";
    // The range is read from the list by date whatever order the page shows, as in the other lists
    // the first and last entries needn't be the earliest and latest.
    if (const std::string range = DateRange(catalogue, links.orders[folder].front()); !range.empty()) {
        out += ", " + range;
    }
    out += ".</p>\n<p class=\"orders\">By";
    for (const ListOrder other : kListOrders) {
        out += ' ';
        // The order being shown is marked and not linked; the others lead to the same folder's
        // other pages.
        if (other == order) {
            out += "<strong>";
            out += OrderWord(other);
            out += "</strong>";
        } else {
            out += "<a href=\"../" + FolderPath(folder + 1, other) + "\">" + OrderWord(other) + "</a>";
        }
    }
    out += "</p>\n";
    // The heading "Messages" is written only with the threads, since it serves to part the two
    // lists.
    if (!entry.threads.empty()) {
        out += "<h2>Threads</h2>\n<ul class=\"threads\">\n";
        for (const uint32_t t : entry.threads) {
            const CataloguedThread& thread = catalogue.threads[t];
            out += "<li><a href=\"../" + ThreadPath(t + 1) + "\">";
            AppendHtmlText(out, ThreadSubject(catalogue, thread));
            out += "</a> <span class=\"by\">" + Number(thread.messages.size()) +
                   (thread.messages.size() == 1 ? " message" : " messages") + "</span></li>\n";
        }
        out += "</ul>\n<h2>Messages</h2>\n";
    }
    if (!messages.empty()) {
        out +=
            "<table class=\"messages\">\n<thead><tr><th>Date</th><th>From</th><th>Subject</th></tr></thead>\n<tbody>\n";
        for (const uint32_t m : messages) {
            out += "<tr><td class=\"date\">" + MinuteOf(catalogue.messages[m]) + "</td><td>";
            AppendHtmlText(out, NameOf(catalogue.messages[m]));
            out += "</td><td>";
            AppendMessageLink(out, catalogue, m, "../");
            out += "</td></tr>\n";
        }
        out += "</tbody>\n</table>\n";
    }
    AppendPageEnd(out);
    return out;
}

std::string ThreadPage(const Catalogue& catalogue, uint32_t t) {
    const CataloguedThread& thread = catalogue.threads[t];
    const std::string subject(ThreadSubject(catalogue, thread));
    const std::string folder = FolderTitle(catalogue, thread.folder);
    std::string out;
    AppendPageStart(
        out,
        PageStart{subject, PagePlace::kOneDown, false, {{FolderPath(thread.folder + 1, ListOrder::kDate), folder}}});
    out += "<h1>";
    AppendHtmlText(out, subject);
    // The tree is drawn into a string of its own because the paragraph above it depends on the
    // number of levels, which is known only when the tree is done.
    std::string tree;
    // AppendTree passes a place within the thread, not an index into the catalogue, so it is
    // translated through thread.messages. parents and messages must therefore run in step, entry
    // for entry.
    const uint32_t levels = AppendTree(tree, thread.parents, [&](std::string& line, size_t i) {
        const uint32_t m = thread.messages[i];
        const CataloguedMessage& message = catalogue.messages[m];
        line += "<a href=\"../" + MessagePath(m + 1) + "\">";
        AppendHtmlText(line, NameOf(message));
        line += "</a>";
        if (message.time) line += " <span class=\"by\">" + MinuteOf(message) + "</span>";
    });
    out += "</h1>\n<p>" + Number(thread.messages.size()) + (thread.messages.size() == 1 ? " message" : " messages") +
           ", each under the message it answers.";
    // The reader is told how the entries below the nested levels read.
    if (levels > kNestedTreeLevels)
        out += " Below level " + Number(kNestedTreeLevels) +
               " the thread goes on in one list: each message follows the one it answers and is marked with its "
               "level.";
    out += "</p>\n<div class=\"tree\">\n" + tree + "</div>\n";
    AppendPageEnd(out);
    return out;
}

// Leaves the article element open for the body; AppendMessagePageEnd closes it, so the two must be
// called for the same message, in this order, on the same string.
void AppendMessagePageStart(std::string& out, const Catalogue& catalogue, const SiteLinks& links, uint32_t m) {
    const CataloguedMessage& message = catalogue.messages[m];
    AppendPageStart(
        out, PageStart{SubjectOf(message),
                       PagePlace::kOneDown,
                       false,
                       {{FolderPath(message.folder + 1, ListOrder::kDate), FolderTitle(catalogue, message.folder)}}});
    out += "<nav class=\"steps\">";
    const auto step = [&](uint32_t target, const char* rel, const char* text) {
        // A missing neighbour keeps its word as plain text, so the bar looks alike on every page.
        // The test also stops kNone + 1 from wrapping to a link to "0.html".
        if (target == kNone) {
            out += "<span>";
            out += text;
            out += "</span>";
        } else {
            out += "<a rel=\"";
            out += rel;
            // Message pages share one directory, so the bare file name is enough, without "../m/".
            out += "\" href=\"" + std::to_string(target + 1) + ".html\">";
            out += text;
            out += "</a>";
        }
    };
    step(links.previous[m], "prev", "Previous");
    out += " · ";
    step(links.next[m], "next", "Next");
    // message.thread counts from 1, with 0 for a message in no thread, so it goes into the path as
    // it is, unlike message.folder, which counts from 0.
    if (message.thread != 0) out += " · <a href=\"../" + ThreadPath(message.thread) + "\">Thread</a>";
    out += "</nav>\n<article>\n";
}

// stored must hold an entry for each attachment of the message, in the same order, including those
// whose file couldn't be read, because both lists are read with one index.
void AppendMessagePageEnd(std::string& out, const Catalogue& catalogue, const SiteLinks& links, uint32_t m,
                          const std::vector<StoredAttachment>& stored) {
    const CataloguedMessage& message = catalogue.messages[m];
    if (!message.attachments.empty()) {
        out += "<h2>Attachments</h2>\n<ul class=\"attachments\">\n";
        for (size_t i = 0; i < message.attachments.size(); ++i) {
            const ArchiveAttachment& attachment = message.attachments[i];
            const std::string name = attachment.name.empty() ? std::string(kNoName) : attachment.name;
            out += "<li>";
            // An attachment without a stored file is still named with its type, so the reader
            // learns that it existed, but there is nothing to link to.
            if (stored[i].path.empty()) {
                AppendHtmlText(out, name);
                out += " (";
                AppendHtmlText(out, attachment.contentType);
                out += "; its file could not be read)";
            } else {
                // The path is put in without escaping, so it must be made of plain characters, as
                // the names from AttachmentPath are. The attachment's own name appears only as the
                // suggested name for the download and as the link's text.
                out += "<a href=\"../" + stored[i].path + "\" download=\"";
                AppendAttribute(out, name);
                out += "\" type=\"";
                AppendAttribute(out, attachment.contentType);
                out += "\">";
                AppendHtmlText(out, name);
                out += "</a> (";
                AppendHtmlText(out, attachment.contentType);
                out += ", " + Number(stored[i].size) + (stored[i].size == 1 ? " byte)" : " bytes)");
            }
            out += "</li>\n";
        }
        out += "</ul>\n";
    }
    out += "</article>\n<nav class=\"links\">\n<ul>\n";
    const auto named = [&](const char* label, uint32_t target) {
        // A missing target leaves out the whole line here, whereas the bar at the top keeps its
        // word.
        if (target == kNone) return;
        out += "<li>";
        out += label;
        out += ": ";
        AppendMessageEntry(out, catalogue, target, "../");
        out += "</li>\n";
    };
    named("In reply to", links.parent[m]);
    named("Previous", links.previous[m]);
    named("Next", links.next[m]);
    if (message.thread != 0) {
        out += "<li>Thread: <a href=\"../" + ThreadPath(message.thread) + "\">";
        // The thread's number counts from 1, so its entry in the catalogue is one lower.
        AppendHtmlText(out, ThreadSubject(catalogue, catalogue.threads[message.thread - 1]));
        out += "</a></li>\n";
    }
    out += "</ul>\n";
    if (!links.replies[m].empty()) {
        out += "<h2>Replies</h2>\n<ul class=\"replies\">\n";
        for (const uint32_t reply : links.replies[m]) {
            out += "<li>";
            AppendMessageEntry(out, catalogue, reply, "../");
            out += "</li>\n";
        }
        out += "</ul>\n";
    }
    out += "</nav>\n";
    AppendPageEnd(out);
}

std::string SearchPage() {
    std::string out;
    AppendPageStart(out, PageStart{"Search", PagePlace::kTop, true});
    // The index script stands before search.js because scripts without async or defer run in the
    // order of the page, so window.DRAVLIN_INDEX is set by the time search.js starts.
    out +=
        "<h1>Search</h1>\n"
        "<noscript><p class=\"note\">Search needs scripts, which this browser does not run here. Every message "
        "is listed in its folder: see the <a href=\"index.html\">cabinet</a>.</p></noscript>\n"
        "<p><label for=\"words\">Words of subject, author or text</label><br>\n"
        "<input id=\"words\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\"></p>\n"
        "<p id=\"summary\" aria-live=\"polite\"></p>\n<ol id=\"results\"></ol>\n"
        "<script src=\"search-index.js\"></script>\n<script src=\"search.js\"></script>\n";
    AppendPageEnd(out);
    return out;
}

// The three arrays are tied by position: lists[i] belongs to words[i], and messages[m] describes
// the message at index m of the catalogue. Leaving out or moving an entry in one of them would
// shift the meaning of the rest.
void WriteSearchIndexScript(const Catalogue& catalogue, const std::vector<IndexedWord>& words,
                            const std::function<bool(std::string_view)>& put) {
    constexpr size_t kPart = size_t{1} << 20;
    std::string out = "window.DRAVLIN_INDEX = {\"words\": [";
    bool going = true;
    // Hands over the text once it has reached kPart, or whatever is left when last is true. A part
    // can exceed kPart by the entry that filled it. After put has answered false it isn't called
    // again, and going stays false.
    const auto flush = [&](bool last) {
        if (going && (last || out.size() >= kPart)) {
            // put sees a view of out, which is cleared straight afterwards, so it must write or
            // copy the text before it returns.
            going = put(out);
            out.clear();
        }
        return going;
    };
    // Flushing in the loop's condition means that parts are cut only between entries, and that a
    // refusal by put ends this loop and, through going, the two after it.
    for (size_t i = 0; i < words.size() && flush(false); ++i) {
        out += i == 0 ? "\"" : ",\"";
        AppendScriptString(out, words[i].word);
        out += '"';
    }
    out += "],\n\"lists\": [";
    for (size_t i = 0; i < words.size() && flush(false); ++i) {
        out += i == 0 ? "\"" : ",\"";
        out += words[i].messages;  // digits of the number lists' alphabets only
        out += '"';
    }
    out += "],\n\"messages\": [";
    for (size_t m = 0; m < catalogue.messages.size() && flush(false); ++m) {
        const CataloguedMessage& message = catalogue.messages[m];
        out += m == 0 ? "\n[\"" : ",\n[\"";
        AppendScriptString(out, SubjectOf(message));
        out += "\",\"";
        AppendScriptString(out, NameOf(message));
        out += "\",\"" + MinuteOf(message) + "\"]";
    }
    out += "]};\n";
    // Sends the remainder, however small. After a refusal it does nothing, so the few brackets
    // appended since then are dropped.
    flush(true);
}

}  // namespace dravlin::web
