// Builds an HTML archive: the messages of the source files, handed over in the order of the
// export, are catalogued and their bodies kept as HTML in a scratch file; once all are in,
// every page is written into the hidden directory beside the destination, which then takes the
// destination's place. Memory holds what the lists need of each message (its IDs, subject,
// author and date), never the bodies; the search index is made from the words kept beside the
// bodies once all are in.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mail/distinct_messages.h"
#include "web/archive_directory.h"
#include "web/catalogue.h"
#include "web/message_body.h"

namespace dravlin::web {

struct SiteLinks;
struct IndexedWord;

class ArchiveWriter {
public:
    // The archive of the folders named (in UTF-8), built beside destination; null with the
    // reason in error when it cannot be (see ArchiveDirectory::Create).
    static std::unique_ptr<ArchiveWriter> Open(const std::string& destination, const std::vector<std::string>& folders,
                                               std::string& error);
    ~ArchiveWriter();

    // Adds the messages of one source file of the folder (a thread file also gets a page that
    // draws it). A message with the Message-ID of an earlier one is that message again (listed
    // in this folder too) when it is the same by the mail export's rule, else it gets an ID of
    // its own and a page of its own. What went wrong, empty when all is kept.
    std::string Add(uint32_t folder, bool isThread, std::vector<PreparedMessage>& messages);

    // Writes every page with up to `threads` threads into the hidden directory; what went wrong,
    // empty when all are written.
    std::string WritePages(unsigned threads);
    // Then puts the archive in place; what went wrong, empty when it is in place. The destination
    // is unchanged unless this succeeds.
    std::string PutInPlace() { return directory_->PutInPlace(); }
    // What the run should say of it: the files of a user's kept in the archive.
    const std::vector<std::string>& Notes() const { return directory_->Notes(); }

private:
    ArchiveWriter(std::unique_ptr<ArchiveDirectory> directory, int scratch);

    std::string IndexWords(unsigned threads, std::vector<IndexedWord>& indexed) const;
    std::string WriteMessagePages(unsigned threads, const SiteLinks& links);
    std::string WriteMessagePage(uint32_t message, const SiteLinks& links) const;

    std::unique_ptr<ArchiveDirectory> directory_;
    int scratch_;  // the bodies, one after the other
    uint64_t scratchSize_ = 0;
    Catalogue catalogue_;
    mail::DistinctMessages distinct_;
    std::unordered_map<std::string, uint32_t> byId_;  // Message-ID given to its message
    std::vector<uint32_t> lastFolder_;                // of each message, the folder that last listed it
};

}  // namespace dravlin::web
