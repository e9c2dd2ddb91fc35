/*
 * Collects prepared messages, then writes the pages of the archive from what it collected. Open
 * makes the hidden directory and a scratch file in it; Add appends bodies and word lists to that
 * file and keeps the rest in catalogue_, in memory. WritePages comes after the last Add, since the
 * links between pages rest on the complete catalogue. It reads the words back for the search index
 * and the bodies for the message pages, both on several threads that share the scratch file's
 * descriptor. Indexes into the catalogue count from 0, the numbers in paths and in the search
 * index from 1.
 */
#include "web/archive_writer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/temporary_files.h"
#include "web/escaping.h"
#include "web/search_words.h"
#include "web/site_assets.h"
#include "web/site_names.h"
#include "web/site_pages.h"
#include "web/thread_tree.h"

namespace dravlin::web {
namespace {

// Goes on after a short write until nothing is left. A write of 0 bytes counts as a failure, since
// going on could loop for ever.
bool WriteAllAt(int fd, std::string_view bytes, uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
        offset += static_cast<uint64_t>(put);
    }
    return true;
}

// Fills bytes to the size the caller gave it. pread leaves the descriptor's position alone, which
// lets several threads read the scratch file at once; meeting the end of the file early is a
// failure.
bool ReadAllAt(int fd, std::string& bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

std::string ScratchReadError() {
    return std::string("cannot read the archive's scratch file: ") + std::strerror(errno != 0 ? errno : EIO);
}

// Which thread lists a word: cheaper than a hash, and even enough over the letters words begin
// and end with.
size_t ShareOf(std::string_view word, size_t shares) {
    // The word must not be empty. With 4 shares "cat" gives (99 * 31 + 116) % 4 = 1; the result
    // depends on the word and the number of shares alone, so every thread agrees on whose it is.
    return (static_cast<unsigned char>(word.front()) * 31u + static_cast<unsigned char>(word.back())) % shares;
}

// Together with std::equal_to<> this lets the map be searched with a string_view, so that a
// std::string is made only for a word not yet in it.
struct WordHash {
    using is_transparent = void;
    size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
};

// Runs work(0) .. work(count - 1) on up to `threads` threads; the first failure that work
// reports (an empty text is none), after which no further work starts.
std::string RunEach(unsigned threads, size_t count, const std::function<std::string(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureMutex;
    std::string failure;
    const auto run = [&] {
        while (!failed) {
            const size_t item = next++;
            if (item >= count) return;
            if (std::string error = work(item); !error.empty()) {
                // Work already running on other threads goes on to its end and may fail as well;
                // the lock keeps the first text.
                std::lock_guard lock(failureMutex);
                if (failure.empty()) failure = std::move(error);
                failed = true;
            }
        }
    };
    // The inner max keeps the upper bound at 1 for a count of 0, as clamp needs its bounds in
    // order; 0 threads also becomes 1.
    const size_t workers = std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1));
    if (workers == 1) {
        run();
    } else {
        // The pool's destructor joins every thread, so failure is read below without the lock.
        std::vector<std::jthread> pool;
        for (size_t i = 0; i < workers; ++i) pool.emplace_back(run);
    }
    return failure;
}

// The last field of a message's page, and the end of its fields.
void AppendMessageIdField(std::string& page, const std::string& messageId) {
    page += "<dt>Message-ID</dt><dd>";
    AppendHtmlText(page, messageId);
    page += "</dd>\n</dl>\n";
}

// The files and directories that every archive has, whatever it holds: a user's file of one of
// these names in an earlier archive is refused before the run starts.
const std::vector<ManifestEntry>& AlwaysWritten() {
    // Must be kept in step with the fixed names that WritePages makes, or a user's file of a name
    // left out here is not refused at the start.
    static const std::vector<ManifestEntry> entries = {
        {"a", true},
        {"f", true},
        {"index.html", false},
        {"m", true},
        {"search-index.js", false},
        {"search.html", false},
        {"search.js", false},
        {"style.css", false},
        {"t", true},
    };
    return entries;
}

}  // namespace

std::unique_ptr<ArchiveWriter> ArchiveWriter::Open(const std::string& destination,
                                                   const std::vector<std::string>& folders, std::string& error) {
    std::unique_ptr<ArchiveDirectory> directory = ArchiveDirectory::Create(destination, error, AlwaysWritten());
    if (!directory) return nullptr;
    const int scratch = platform::CreateScratchFile(directory->Path());
    // Returning drops directory, whose destructor removes the hidden directory again.
    if (scratch < 0) {
        error = "cannot create a file in " + directory->Path() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ArchiveWriter> writer(new ArchiveWriter(std::move(directory), scratch));
    // The position of a name in folders is the number that Add takes as folder.
    for (const std::string& name : folders) writer->catalogue_.folders.push_back(CataloguedFolder{name, {}, {}});
    return writer;
}

ArchiveWriter::ArchiveWriter(std::unique_ptr<ArchiveDirectory> directory, int scratch)
    : directory_(std::move(directory)), scratch_(scratch) {}

ArchiveWriter::~ArchiveWriter() {
    ::close(scratch_);
}

std::string ArchiveWriter::Add(uint32_t folder, bool isThread, std::vector<PreparedMessage>& messages) {
    CataloguedThread thread;
    thread.folder = folder;
    std::vector<std::string> fileIds, fileParents;
    for (PreparedMessage& prepared : messages) {
        const ArchiveMessage& message = prepared.message;
        const std::string id = distinct_.Settle(message.messageId, message.identity);
        // The next free number is only a proposal: an id already known keeps its own, so a message
        // met in two folders is stored once and listed in both.
        auto [known, added] = byId_.try_emplace(id, static_cast<uint32_t>(catalogue_.messages.size()));
        const uint32_t number = known->second;
        if (added) {
            // The words follow the body directly, so their place is bodyOffset + bodyLength and
            // needs no field of its own.
            if (!WriteAllAt(scratch_, prepared.body + prepared.words, scratchSize_)) {
                return std::string("cannot write the archive's scratch file: ") +
                       std::strerror(errno != 0 ? errno : EIO);
            }
            CataloguedMessage entry{id,
                                    message.inReplyTo,
                                    message.subject,
                                    message.authorName,
                                    message.time,
                                    message.utcOffset,
                                    folder,
                                    0,
                                    scratchSize_,
                                    prepared.body.size(),
                                    prepared.fieldsLength,
                                    prepared.words.size(),
                                    message.attachments};
            scratchSize_ += prepared.body.size() + prepared.words.size();
            catalogue_.messages.push_back(std::move(entry));
            lastFolder_.push_back(UINT32_MAX);
        }
        // The plan hands over a folder's files one after the other.
        if (lastFolder_[number] != folder) {
            // A message that comes twice in folder 0 and then in folder 1 is listed once in each.
            lastFolder_[number] = folder;
            catalogue_.folders[folder].messages.push_back(number);
        }
        if (isThread) {
            thread.messages.push_back(number);
            // The ids as the messages give them, not as Settle returned them, to match the form of
            // inReplyTo; both lists run parallel to thread.messages.
            fileIds.push_back(message.messageId);
            fileParents.push_back(message.inReplyTo);
        }
    }
    if (isThread) {
        // Counts from 1, so that 0 in a message means no thread yet; a message in several threads
        // keeps the first. The first thread gets page 1 and is listed in its folder as index 0.
        const uint32_t page = static_cast<uint32_t>(catalogue_.threads.size() + 1);
        for (const uint32_t number : thread.messages) {
            if (catalogue_.messages[number].thread == 0) catalogue_.messages[number].thread = page;
        }
        thread.parents = ThreadParents(fileIds, fileParents);
        catalogue_.folders[folder].threads.push_back(page - 1);
        catalogue_.threads.push_back(std::move(thread));
    }
    return {};
}

std::string ArchiveWriter::WritePages(unsigned threads) {
    for (const char* part : {"m", "f", "t", "a"}) {
        if (std::string error = directory_->MakeDirectory(part); !error.empty()) return error;
    }
    const SiteLinks links = LinkSite(catalogue_);

    std::vector<IndexedWord> indexed;
    if (std::string error = IndexWords(threads, indexed); !error.empty()) return error;

    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("style.css", std::string(kStyleSheet));
    files.emplace_back("search.js", std::string(kSearchScript));
    files.emplace_back("search.html", SearchPage());
    for (auto& [name, bytes] : files) {
        if (std::string error = directory_->WriteFile(name, bytes); !error.empty()) return error;
    }
    if (std::string error = directory_->WriteFile(
            "search-index.js",
            [&](const ArchiveDirectory::Sink& put) { WriteSearchIndexScript(catalogue_, indexed, put); });
        !error.empty()) {
        return error;
    }
    // Drops the words and their number lists before the folder, thread and message pages are
    // built.
    indexed = {};
    for (uint32_t f = 0; f < catalogue_.folders.size(); ++f) {
        for (const ListOrder order : kListOrders) {
            if (std::string error =
                    directory_->WriteFile(FolderPath(f + 1, order), FolderPage(catalogue_, links, f, order));
                !error.empty()) {
                return error;
            }
        }
    }
    for (uint32_t t = 0; t < catalogue_.threads.size(); ++t) {
        if (std::string error = directory_->WriteFile(ThreadPath(t + 1), ThreadPage(catalogue_, t)); !error.empty()) {
            return error;
        }
    }
    if (std::string error = WriteMessagePages(threads, links); !error.empty()) return error;
    return directory_->WriteFile("index.html", IndexPage(catalogue_));
}

std::string ArchiveWriter::IndexWords(unsigned threads, std::vector<IndexedWord>& indexed) const {
    // Each thread lists the words of one share of the hash values, reading every message's
    // words in order, so each list comes out ascending without a lock.
    const unsigned shares = std::max(1u, threads);
    std::vector<std::vector<IndexedWord>> lists(shares);
    // Each task writes to lists[share] alone; the price is that the words of the whole archive are
    // read once per share.
    const std::string failure = RunEach(shares, shares, [&](size_t share) -> std::string {
        struct List {
            std::string numbers;
            uint32_t last = 0;
        };
        std::unordered_map<std::string, List, WordHash, std::equal_to<>> words;
        std::string blob;
        for (uint32_t m = 0; m < catalogue_.messages.size(); ++m) {
            const CataloguedMessage& message = catalogue_.messages[m];
            blob.resize(message.wordsLength);
            if (!ReadAllAt(scratch_, blob, message.bodyOffset + message.bodyLength)) return ScratchReadError();
            // Each word must be non-empty, for ShareOf, and end in a newline, the last one too,
            // for find.
            for (size_t at = 0, end; at < blob.size(); at = end + 1) {
                end = blob.find('\n', at);
                const std::string_view word(blob.data() + at, end - at);
                if (ShareOf(word, shares) != share) continue;
                auto found = words.find(word);
                if (found == words.end()) found = words.emplace(std::string(word), List{}).first;
                // A word in messages 0 and 3 is appended as 1 with last 0, then as 4 with last 1;
                // a last of 0 means that the list is still empty.
                AppendNumberList(found->second.numbers, found->second.last, m + 1);
                found->second.last = m + 1;
            }
        }
        for (auto& [word, list] : words) {
            list.numbers.shrink_to_fit();  // what the lists' doubling left over is a third of them
            lists[share].push_back(IndexedWord{word, std::move(list.numbers)});
        }
        return {};
    });
    if (!failure.empty()) return failure;
    for (std::vector<IndexedWord>& share : lists) {
        std::move(share.begin(), share.end(), std::back_inserter(indexed));
        share = {};
    }
    // A word belongs to one share, so no two entries need merging; the sort replaces the arbitrary
    // order of the maps.
    std::sort(indexed.begin(), indexed.end(),
              [](const IndexedWord& a, const IndexedWord& b) { return Utf16Less(a.word, b.word); });
    return {};
}

std::string ArchiveWriter::WriteMessagePages(unsigned threads, const SiteLinks& links) {
    // The file system creates one file of a directory at a time: more writers than this only wait.
    constexpr unsigned kMostWriters = 4;
    // Building a page only reads the catalogue, the links and the scratch file, so the threads
    // need no lock here.
    return RunEach(std::min(threads, kMostWriters), catalogue_.messages.size(),
                   [&](size_t message) { return WriteMessagePage(static_cast<uint32_t>(message), links); });
}

std::string ArchiveWriter::WriteMessagePage(uint32_t m, const SiteLinks& links) const {
    const CataloguedMessage& message = catalogue_.messages[m];
    // Runs parallel to message.attachments: an attachment without a path keeps its default entry,
    // so that those after it stay in position.
    std::vector<StoredAttachment> stored(message.attachments.size());
    if (!message.attachments.empty()) {
        const std::string directory = "a/" + std::to_string(m + 1);
        if (std::string error = directory_->MakeDirectory(directory); !error.empty()) return error;
        for (size_t i = 0; i < message.attachments.size(); ++i) {
            const ArchiveAttachment& attachment = message.attachments[i];
            const std::string path = AttachmentPath(m + 1, static_cast<uint32_t>(i + 1), attachment.contentType);
            std::string error;
            bool missing = false;
            const std::optional<uint64_t> size =
                attachment.path.empty() ? std::nullopt : directory_->CopyFile(attachment.path, path, error, missing);
            if (!error.empty()) return error;
            if (size) stored[i] = StoredAttachment{path, *size};
        }
    }
    std::string page;
    page.reserve(message.bodyLength + 4096);
    AppendMessagePageStart(page, catalogue_, links, m);
    std::string body(message.bodyLength, '\0');
    if (!ReadAllAt(scratch_, body, message.bodyOffset)) return ScratchReadError();
    // The Message-ID goes between the two pieces of the body: with fieldsLength 300 and bodyLength
    // 900, bytes 0 to 299 come before it and 300 to 899 after.
    page.append(body, 0, message.fieldsLength);
    AppendMessageIdField(page, message.messageId);
    page.append(body, message.fieldsLength);
    AppendMessagePageEnd(page, catalogue_, links, m, stored);
    return directory_->WriteFile(MessagePath(m + 1), page);
}

}  // namespace dravlin::web
