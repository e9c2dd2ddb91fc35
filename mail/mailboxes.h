// The mailboxes that an export writes its messages into: one mbox file (mboxrd: "From " lines
// escaped, so every body comes back unchanged), a Maildir (one file per message, written into
// tmp/ and moved into cur/ whole), or a directory of .eml files. A source file's messages are
// stored together, and no message is ever left half written.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mail/mime_writer.h"
#include "platform/temporary_files.h"

namespace dravlin::mail {

enum class MailboxFormat { kMbox, kMaildir, kEml };

// The message files that one source's store made. Each is held under a pending name from the
// moment it has a name until the source's status line is out: a signal that ends the program
// removes them all, so that a source is kept with all of its messages and its line, or with
// none. Keep clears the names and leaves the files; a holder that goes without being kept
// removes its files, which no status line names.
class StoredFiles {
public:
    StoredFiles() = default;
    StoredFiles(StoredFiles&& other) noexcept : files_(std::exchange(other.files_, {})) {}
    StoredFiles& operator=(StoredFiles&& other) noexcept;
    StoredFiles(const StoredFiles&) = delete;
    StoredFiles& operator=(const StoredFiles&) = delete;
    ~StoredFiles() { Remove(); }

    // A file made under path, whose pending name already holds path.
    void Add(std::unique_ptr<platform::PendingName> pending, std::string path);
    // A file made under path, pending from now on.
    void Add(std::string path);
    bool Empty() const { return files_.empty(); }
    // The files stay, for good.
    void Keep() { files_.clear(); }
    // The files go.
    void Remove();

private:
    struct File {
        std::unique_ptr<platform::PendingName> pending;
        std::string path;
    };
    std::vector<File> files_;
};

class Mailbox {
public:
    virtual ~Mailbox() = default;

    struct Stored {
        std::string failure;     // what went wrong, empty when every message is stored
        bool abandoned = false;  // the run stopped first: none of the messages is stored
        // The files made for the messages, pending until the caller keeps them (a file of an
        // earlier export that one replaced is not among them: it is no file of this run).
        StoredFiles files;
    };
    // Stores the messages of one source file, all of them or none: where one cannot be stored,
    // the files made for the others are removed again (a file of an earlier export that one
    // replaced stays, now with the message of this run). Once stop is set, no further message
    // is stored and the call abandons the source the same way. The stem names the source among
    // the mailbox's sources (.eml files are named after it). Maildir and .eml take calls from
    // several threads at once; an mbox takes them in order from one thread (see InOrder).
    virtual Stored StoreUnlessStopped(const std::vector<SerializedMessage>& messages, const std::string& stem,
                                      const std::atomic<bool>* stop) = 0;
    // Stores the messages for good; what went wrong, empty when all are stored.
    std::string Store(const std::vector<SerializedMessage>& messages, const std::string& stem) {
        Stored stored = StoreUnlessStopped(messages, stem, nullptr);
        stored.files.Keep();
        return std::move(stored.failure);
    }
    // No more messages come: a mailbox that holds a file open (an mbox) closes it and keeps what
    // it holds for Finish, so that a run of many mailboxes holds open only the one it writes.
    // What went wrong, empty when nothing did.
    virtual std::string Close() { return {}; }
    // Puts the mailbox in place; what went wrong, empty when it is.
    virtual std::string Finish() = 0;
    virtual bool InOrder() const { return false; }
    // Whether nothing stored is kept unless Finish succeeds (an mbox file); else every message
    // stored stays where it was stored.
    virtual bool KeptWhole() const { return false; }
    // Where a message too large for memory is held until it is stored: on the mailbox's own
    // file system, which must take it anyway.
    virtual std::string ScratchDirectory() const = 0;
};

// Opens the mailbox at path: an mbox file is written under a temporary name, made when its first
// message comes, and replaces path only when Finish succeeds; a Maildir or .eml directory is made
// when it is missing. A Maildir subfolder (Maildir++) is marked as one. Null with the reason in
// error when it cannot be.
std::unique_ptr<Mailbox> OpenMailbox(MailboxFormat format, const std::string& path, bool maildirSubfolder,
                                     std::string& error);

// The "From " line that opens a message in an mbox, without its line feed.
std::string MboxFromLine(const SerializedMessage& message);

// The message as an mboxrd entry: every line that begins with any number of '>' and "From "
// gets one more '>'; the entry ends with an empty line.
void AppendMboxEntry(std::string& mbox, const SerializedMessage& message);

}  // namespace dravlin::mail
