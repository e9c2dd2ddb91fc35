#include "mail/mailboxes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/driver.h"
#include "platform/descriptor_writes.h"
#include "platform/directories.h"
#include "platform/file_system.h"
#include "platform/naming_gate.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace dravlin::mail {
namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

// The engine only reads CIM files: one, or a cabinet's key file, is never made a mailbox. Why
// the file is refused, empty when it is none.
std::string CimFileRefusal(const std::string& path) {
    const char* kind = engine::CimFileKind(path);
    return kind != nullptr ? "cannot write " + path + ": it is " + kind : std::string();
}

// Hands the message's bytes to put(data, size), which answers the host's error number (0 when
// they are written): at once when they are in memory, else a block at a time from the held file,
// so that a message of any size takes a block of memory. 0, or the first error.
template <typename Put>
int PutMessage(const SerializedMessage& message, Put put) {
    if (!message.held.IsHeld()) return put(message.bytes.data(), message.bytes.size());
    std::string block(size_t{1} << 20, '\0');
    const uint64_t size = message.held.Size();
    for (uint64_t done = 0; done < size;) {
        const ssize_t got =
            ::pread(message.held.Descriptor(), block.data(),
                    static_cast<size_t>(std::min<uint64_t>(block.size(), size - done)), static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 ? errno : EIO;
        if (const int error = put(block.data(), static_cast<size_t>(got)); error != 0) return error;
        done += static_cast<uint64_t>(got);
    }
    return 0;
}

// A file written whole, or not at all, under its final name.
std::string WriteWhole(const std::string& path, const SerializedMessage& message) {
    platform::OutputFile file;
    if (!file.Open(path, false)) return "cannot write " + path + ": " + ErrorText(file.Error());
    const int failure = PutMessage(
        message, [&file](const char* data, size_t size) { return file.Write(data, size) ? 0 : file.Error(); });
    if (failure != 0) return "cannot write " + path + ": " + ErrorText(failure);
    if (!file.Commit()) return "cannot write " + path + ": " + ErrorText(file.Error());
    return {};
}

// Writes every byte of the message; the host's error number, 0 when all is written.
int WriteAll(int fd, const SerializedMessage& message) {
    return PutMessage(message, [fd](const char* data, size_t size) { return platform::WriteEvery(fd, data, size); });
}

// Escapes the lines of a message for mboxrd, piece by piece: every line that begins with any
// number of '>' and "From " gets one more '>'. Only a line's first bytes decide, so a line is
// held back only until they are known.
class MboxrdEscaper {
public:
    void Append(std::string& out, std::string_view text) {
        while (!text.empty()) {
            if (!atLineStart_) {
                const size_t end = text.find('\n');
                const size_t take = end == std::string_view::npos ? text.size() : end + 1;
                out.append(text.substr(0, take));
                last_ = text[take - 1];
                atLineStart_ = end != std::string_view::npos;
                text.remove_prefix(take);
                continue;
            }
            head_ += text.front();
            text.remove_prefix(1);
            const size_t quotes = head_.find_first_not_of('>');
            if (quotes == std::string::npos) continue;
            const std::string_view rest = std::string_view(head_).substr(quotes);
            constexpr std::string_view kFrom = "From ";
            if (rest.size() < kFrom.size() && kFrom.starts_with(rest)) continue;
            if (rest == kFrom) out += '>';
            out += head_;
            last_ = head_.back();
            atLineStart_ = last_ == '\n';
            head_.clear();
        }
    }

    // The rest of the message, which then ends with a line feed.
    void Finish(std::string& out) {
        out += head_;
        if (!head_.empty()) last_ = head_.back();
        head_.clear();
        if (last_ != '\n') out += '\n';
    }

private:
    bool atLineStart_ = true;
    char last_ = '\n';
    std::string head_;
};

// The message as an mboxrd entry, ended by an empty line, handed to put a block at a time (see
// PutMessage).
template <typename Put>
int PutMboxEntry(const SerializedMessage& message, Put put) {
    constexpr size_t kBlock = size_t{1} << 20;
    std::string out = MboxFromLine(message) + "\n";
    MboxrdEscaper escaper;
    const int failure = PutMessage(message, [&](const char* data, size_t size) {
        escaper.Append(out, std::string_view(data, size));
        if (out.size() < kBlock) return 0;
        const int error = put(out.data(), out.size());
        out.clear();
        return error;
    });
    if (failure != 0) return failure;
    if (message.held.IsHeld() || !message.bytes.empty()) escaper.Finish(out);
    out += '\n';
    return put(out.data(), out.size());
}

enum class Placed { kDone, kNameTaken, kNoUnnamedFiles, kFailed };

// A file that appears under its name only when it is whole: written into an unnamed file of its
// directory and then linked to the name, which no other file has, so that nothing is replaced.
// Unlike a rename this takes no lock of the whole file system, so many are placed side by side.
Placed PlaceWhole(const std::string& path, const SerializedMessage& message, std::string& error) {
    const int fd = platform::CreateUnnamedFile(std::string(path, 0, platform::DirectoryPartLength(path)), 0666);
    if (fd < 0) return Placed::kNoUnnamedFiles;
    if (const int failure = WriteAll(fd, message); failure != 0) {
        ::close(fd);
        error = "cannot write " + path + ": " + ErrorText(failure);
        return Placed::kFailed;
    }
    const int linkError = platform::LinkUnnamedFile(fd, path);
    // A file system that writes late reports its failure at the close.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (linkError == EEXIST) return Placed::kNameTaken;
    if (linkError != 0 || !closed) {
        const int failure = linkError != 0 ? linkError : errno;
        if (linkError == 0) platform::RemoveFile(path);
        error = "cannot write " + path + ": " + ErrorText(failure);
        return Placed::kFailed;
    }
    return Placed::kDone;
}

// A source that is not stored whole: the files made for it go again. Abandoned when the run
// stopped first (no failure).
Mailbox::Stored NoneStored(StoredFiles& made, std::string failure) {
    made.Remove();
    const bool abandoned = failure.empty();
    return {std::move(failure), abandoned, {}};
}

bool Stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

class MboxFile : public Mailbox {
public:
    explicit MboxFile(std::string path) : path_(std::move(path)) {}

    bool Open(std::string& error) {
        error = CimFileRefusal(path_);
        return error.empty();
    }

    // A file's messages are handed to the system before its status is reported, so that the
    // file whose messages cannot be written is the one that says so. The file is made when the
    // first message comes: a mailbox holds no descriptor before it is written, nor after Close.
    Stored StoreUnlessStopped(const std::vector<SerializedMessage>& messages, const std::string& /*stem*/,
                              const std::atomic<bool>* /*stop*/) override {
        if (messages.empty()) return {};
        if (!opened_) {
            opened_ = true;
            if (!file_.Open(path_, false))
                return {"cannot write " + path_ + ": " + ErrorText(file_.Error()), false, {}};
            direct_ = !file_.IsRegularFile();
        }
        for (const SerializedMessage& message : messages) {
            const int failure = PutMboxEntry(
                message, [this](const char* data, size_t size) { return file_.Write(data, size) ? 0 : file_.Error(); });
            if (failure != 0) return {"cannot write " + path_ + ": " + ErrorText(failure), false, {}};
        }
        return {};
    }

    std::string Close() override {
        if (file_.IsOpen() && !file_.Park()) return "cannot write " + path_ + ": " + ErrorText(file_.Error());
        return {};
    }

    std::string Finish() override {
        if (opened_) return file_.Commit() ? "" : "cannot write " + path_ + ": " + ErrorText(file_.Error());
        // A folder without messages is still a mailbox: an empty file where none is (an
        // existing one is left as it was, as by a run that writes nothing).
        const int fd = platform::OpenFile(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return "cannot write " + path_ + ": " + ErrorText(errno);
        if (fd >= 0) ::close(fd);
        return {};
    }

    bool InOrder() const override { return true; }
    // A pipe or a terminal has taken what was written; a file is cut back or not put in place.
    bool KeptWhole() const override { return !direct_; }
    std::string ScratchDirectory() const override {
        return std::string(path_, 0, platform::DirectoryPartLength(path_));
    }

private:
    std::string path_;
    platform::OutputFile file_;
    bool opened_ = false;  // the first message came, and the file was opened for it
    bool direct_ = false;  // the file is a pipe, a terminal or a device, written directly
};

class Maildir : public Mailbox {
public:
    explicit Maildir(std::string path) : path_(std::move(path)) {}

    bool Open(bool subfolder, std::string& error) {
        for (const char* part : {"tmp", "new", "cur"}) {
            error = platform::MakeDirectories(platform::JoinPath(path_, part));
            if (!error.empty()) return false;
        }
        if (subfolder) {
            // Maildir++: the empty file that marks a folder of the mailbox above it.
            const std::string marker = platform::JoinPath(path_, "maildirfolder");
            const int fd = platform::OpenFile(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) {
                error = "cannot write " + marker + ": " + ErrorText(errno);
                return false;
            }
            ::close(fd);
        }
        return true;
    }

    Stored StoreUnlessStopped(const std::vector<SerializedMessage>& messages, const std::string& /*stem*/,
                              const std::atomic<bool>* stop) override {
        StoredFiles made;
        for (const SerializedMessage& message : messages) {
            if (Stopped(stop)) return NoneStored(made, {});
            // Named after the content: the same message exported again takes the same name,
            // and is there already.
            const std::string name = message.fingerprint + ".dravlin";
            const std::string final =
                platform::JoinPath(platform::JoinPath(path_, "cur"), name + (message.seen ? ":2,S" : ":2,"));
            const platform::NamingPass pass;
            if (!pass.Open()) return NoneStored(made, {});
            std::string error;
            Placed placed = PlaceWhole(final, message, error);
            if (placed == Placed::kDone) made.Add(final);
            if (placed == Placed::kNoUnnamedFiles) {
                placed =
                    Deliver(platform::JoinPath(platform::JoinPath(path_, "tmp"), name), final, message, made, error);
            }
            if (placed == Placed::kFailed) return NoneStored(made, error);
        }
        return {{}, false, std::move(made)};
    }

    std::string Finish() override { return {}; }
    std::string ScratchDirectory() const override { return platform::JoinPath(path_, "tmp"); }

private:
    // The Maildir way: written in tmp/, then moved into cur/. The file is pending under its
    // name in tmp/, then under its name in cur/ among the files made.
    static Placed Deliver(const std::string& temporary, const std::string& final, const SerializedMessage& message,
                          StoredFiles& made, std::string& error) {
        auto pending = std::make_unique<platform::PendingName>();
        pending->Set(temporary);
        const int fd = platform::OpenFile(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = "cannot write " + temporary + ": " + ErrorText(errno);
            return Placed::kFailed;
        }
        int failure = WriteAll(fd, message);
        if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
        const bool there = platform::PathExists(final);
        if (failure == 0 && platform::RenamePath(temporary, final) != 0) failure = errno;
        if (failure == 0 && there) return Placed::kNameTaken;
        if (failure == 0) {
            pending->Set(final);
            made.Add(std::move(pending), final);
            return Placed::kDone;
        }
        platform::RemoveFile(temporary);
        error = "cannot write " + final + ": " + ErrorText(failure);
        return Placed::kFailed;
    }

    std::string path_;
};

class EmlDirectory : public Mailbox {
public:
    explicit EmlDirectory(std::string path) : path_(std::move(path)) {}

    bool Open(std::string& error) {
        error = platform::MakeDirectories(path_);
        return error.empty();
    }

    Stored StoreUnlessStopped(const std::vector<SerializedMessage>& messages, const std::string& stem,
                              const std::atomic<bool>* stop) override {
        StoredFiles made;
        for (size_t i = 0; i < messages.size(); ++i) {
            if (Stopped(stop)) return NoneStored(made, {});
            // The messages of a thread file are numbered in file order.
            char number[24] = "";
            if (messages.size() > 1) std::snprintf(number, sizeof number, ".%03zu", i + 1);
            const std::string path = platform::JoinPath(path_, stem + number + ".eml");
            const platform::NamingPass pass;
            if (!pass.Open()) return NoneStored(made, {});
            std::string error;
            const Placed placed = PlaceWhole(path, messages[i], error);
            if (placed == Placed::kDone) made.Add(path);
            // A file of an earlier export is replaced, whole or not at all; a CIM file never.
            if (placed == Placed::kNameTaken || placed == Placed::kNoUnnamedFiles) {
                if (std::string refusal = CimFileRefusal(path); !refusal.empty()) return NoneStored(made, refusal);
                const bool there = platform::PathExists(path);
                error = WriteWhole(path, messages[i]);
                if (error.empty() && !there) made.Add(path);
            }
            if (!error.empty()) return NoneStored(made, error);
        }
        return {{}, false, std::move(made)};
    }

    std::string Finish() override { return {}; }
    std::string ScratchDirectory() const override { return path_; }

private:
    std::string path_;
};

}  // namespace

StoredFiles& StoredFiles::operator=(StoredFiles&& other) noexcept {
    if (this != &other) {
        Remove();
        files_ = std::exchange(other.files_, {});
    }
    return *this;
}

void StoredFiles::Add(std::unique_ptr<platform::PendingName> pending, std::string path) {
    files_.push_back({std::move(pending), std::move(path)});
}

void StoredFiles::Add(std::string path) {
    auto pending = std::make_unique<platform::PendingName>();
    pending->Set(path);
    Add(std::move(pending), std::move(path));
}

void StoredFiles::Remove() {
    for (const File& file : files_) platform::RemoveFile(file.path);
    files_.clear();
}

std::unique_ptr<Mailbox> OpenMailbox(MailboxFormat format, const std::string& path, bool maildirSubfolder,
                                     std::string& error) {
    switch (format) {
        case MailboxFormat::kMbox: {
            auto mbox = std::make_unique<MboxFile>(path);
            if (!mbox->Open(error)) return nullptr;
            return mbox;
        }
        case MailboxFormat::kMaildir: {
            auto maildir = std::make_unique<Maildir>(path);
            if (!maildir->Open(maildirSubfolder, error)) return nullptr;
            return maildir;
        }
        case MailboxFormat::kEml: {
            auto eml = std::make_unique<EmlDirectory>(path);
            if (!eml->Open(error)) return nullptr;
            return eml;
        }
    }
    return nullptr;
}

std::string MboxFromLine(const SerializedMessage& message) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The line is split at blanks by its readers: a sender that holds one, or none, is named
    // as the mail system.
    const std::string& sender = message.envelopeSender;
    const bool plain = !sender.empty() && sender.find_first_of(" \t") == std::string::npos;
    const time_t when = static_cast<time_t>(message.unixTime.value_or(0));
    struct tm utc {};
    gmtime_r(&when, &utc);
    char date[64];
    std::snprintf(date, sizeof date, "%s %s %2d %02d:%02d:%02d %d", kDays[utc.tm_wday], kMonths[utc.tm_mon],
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, utc.tm_year + 1900);
    return "From " + (plain ? sender : std::string("MAILER-DAEMON")) + " " + date;
}

void AppendMboxEntry(std::string& mbox, const SerializedMessage& message) {
    PutMboxEntry(message, [&mbox](const char* data, size_t size) {
        mbox.append(data, size);
        return 0;
    });
}

}  // namespace dravlin::mail
