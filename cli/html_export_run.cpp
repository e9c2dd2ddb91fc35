/*
 * Spreads the reading and preparing of files over one worker per engine, while the calling thread
 * alone adds the results to the archive and writes the status lines. Workers pass back exceptions
 * as text in their outcome, so a failed read and a failed add end in the same branch. The archive
 * goes through Open, Add for the files with messages, WritePages and PutInPlace in that order. An
 * error or interruption before the last step discards what the run has counted as converted.
 */
#include "cli/html_export_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>

#include "cli/engine_workers.h"
#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/ordered_pool.h"
#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/cim_records.h"
#include "engine/engine.h"
#include "web/archive_writer.h"
#include "web/from_mail_message.h"

namespace dravlin::cli {
namespace {

struct FileOutcome {
    uint16_t status = STATUS_OK;
    bool passedOver = false;
    bool isThread = false;
    std::vector<web::PreparedMessage> messages;
    std::string failure;  // what threw
};

// Runs on a worker, so preparing the messages is done in parallel too and only Add is left to the
// calling thread. If an exception cuts the loop short, the messages prepared so far stay in the
// outcome, but a caller that sees failure set does not add them.
FileOutcome ReadFile(engine::Engine& engine, const ExportJob& job, const ExportOptions& options) {
    FileOutcome outcome;
    try {
        JobMessages read = ReadJobMessages(engine, job, options);
        outcome.status = read.status;
        outcome.passedOver = read.passedOver;
        outcome.isThread = !read.messages.empty() && engine::ProbeType(job.source) == FILE_TYPE_FORUM_THREAD;
        for (const mail::MailMessage& message : read.messages) {
            outcome.messages.push_back(web::PrepareMessage(web::FromMailMessage(message, options.zone)));
        }
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

}  // namespace

int ExecuteHtmlExport(const std::string& destination, const ExportPlan& plan, const ExportOptions& options,
                      const StatusTextTable& texts, std::ostream& err) {
    const InterruptionGuard interruption;
    std::vector<std::string> folders;
    // Keeps the order of plan.mailboxes, because Add is given job.mailbox as the folder's number.
    for (const PlannedMailbox& folder : plan.mailboxes) folders.push_back(folder.name);
    std::string error;
    std::unique_ptr<web::ArchiveWriter> archive = web::ArchiveWriter::Open(destination, folders, error);
    if (!archive) {
        err << "dravlin: " << error << '\n';
        return kExitUsage;
    }
    LogStyle style = options.style;
    style.totalFiles = plan.jobs.size();
    StatusLog log(texts, err, style);
    bool unwritable = false;
    // Only records the failure: a caller inside the loop must still stop the workers and break.
    // The flag then skips the page stage and decides the exit status.
    const auto unwritten = [&](const std::string& failure) {
        log.WriteNote("dravlin: " + failure + "; the archive was left as it was");
        log.CountUnwritten();
        log.DiscardConverted(SIZE_MAX);  // nothing of the run is kept
        unwritable = true;
    };
    // After everything its workers use; the archive outlives them too.
    EngineWorkers<FileOutcome> crew;
    if (!StartExportEngines(plan, options, crew, err)) return kExitNoMemory;
    const size_t threads = crew.Engines();
    // Set when the archive cannot take a file: no further file is read.
    std::atomic<bool>& stopped = crew.Stopped();
    OrderedPool<FileOutcome>::Work work;
    // The worker's number picks its engine, so no two workers share one.
    work.run = [&](size_t worker, size_t i) { return ReadFile(crew.Engine(worker), plan.jobs[i], options); };
    // One engine needs no thread to hand the files over to.
    OrderedPool<FileOutcome>& pool =
        crew.StartWorkers(WorkOrder::InPlanOrder(plan.jobs.size()), threads > 1 ? threads : 0,
                          threads * kExportFilesAheadPerWorker, std::move(work));
    for (size_t i = 0; i < plan.jobs.size() && !Interrupted(); ++i) {
        const ExportJob& job = plan.jobs[i];
        std::optional<FileOutcome> outcome = pool.Take(i);
        if (!outcome) break;  // interrupted before the file was read
        if (outcome->passedOver) {
            log.PassOver(1);
            continue;
        }
        // A file without messages skips the archive but still gets its status line below.
        if (outcome->failure.empty() && !outcome->messages.empty()) {
            outcome->failure = archive->Add(static_cast<uint32_t>(job.mailbox), outcome->isThread, outcome->messages);
        }
        if (!outcome->failure.empty()) {
            log.Report(job.source, STATUS_WRITE_ERROR);
            unwritten(outcome->failure);
            stopped = true;
            break;
        }
        log.Report(job.source, outcome->status);
    }
    // An interruption while the pages are written still keeps the old archive; once the new one
    // is in place the run is done.
    bool placed = false;
    // Interruption is tested again between WritePages and PutInPlace, the last moment at which the
    // old archive can still be kept.
    if (!unwritable && !Interrupted()) {
        std::string failure = archive->WritePages(static_cast<unsigned>(threads));
        if (failure.empty() && !Interrupted()) {
            failure = archive->PutInPlace();
            placed = failure.empty();
            for (const std::string& note : archive->Notes()) log.WriteNote(note);
        }
        if (!failure.empty()) unwritten(failure);
    }
    // A signal that comes after the archive is placed no longer counts: SIGINT (2) gives 130
    // before that point, but 0 or 1 after it.
    const int signal = placed ? 0 : InterruptingSignal();
    if (signal != 0) {
        log.WriteNote("dravlin: interrupted: nothing of this run was kept; the archive was left as it was");
        log.DiscardConverted(SIZE_MAX);  // nothing of the run is kept
    }
    log.WriteSummary();
    if (signal != 0) return 128 + signal;
    if (unwritable) return kExitUsage;
    // Files that failed to read do not hold back the archive: it is in place even when this
    // returns kExitFileErrors.
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
