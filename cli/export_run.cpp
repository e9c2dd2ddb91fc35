#include "cli/export_run.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/ordered_pool.h"
#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/engine.h"
#include "mail/distinct_messages.h"
#include "platform/naming_gate.h"

namespace dravlin::cli {
namespace {

struct JobOutcome {
    uint16_t status = STATUS_OK;
    bool passedOver = false;
    std::vector<mail::SerializedMessage> messages;  // until they are stored
    mail::StoredFiles stored;                       // their files, pending until the file's line is out
    std::string failure;                            // a mailbox that cannot be written, or what threw
    bool abandoned = false;                         // the run stopped before they were stored: none is kept
};

// Reads the job's file and makes its messages.
JobOutcome ReadJob(engine::Engine& engine, const ExportJob& job, const ExportOptions& options,
                   const mail::Mailbox& mailbox) {
    JobOutcome outcome;
    try {
        JobMessages read = ReadJobMessages(engine, job, options);
        outcome.status = read.status;
        outcome.passedOver = read.passedOver;
        const mail::Holding holding{mailbox.ScratchDirectory()};
        outcome.messages.reserve(read.messages.size());
        for (mail::MailMessage& message : read.messages) {
            outcome.messages.push_back(mail::SerializeMessage(message, options.zone, holding));
            // Its texts go once its bytes are made, so that a file of many messages is not held
            // twice over.
            message = {};
        }
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

// How many files the worker of a single engine may have made and not yet handed over.
constexpr size_t kStoredFilesAhead = 1;

// The last job of each mailbox in plan order (none for a mailbox without jobs): once the run is
// past it, the mailbox gets no more messages.
std::vector<size_t> LastJobs(const ExportPlan& plan) {
    std::vector<size_t> last(plan.mailboxes.size(), SIZE_MAX);
    for (size_t i = 0; i < plan.jobs.size(); ++i) last[plan.jobs[i].mailbox] = i;
    return last;
}

// What was reported of the mailboxes, so that the summary counts only what they keep.
class MailboxTally {
public:
    explicit MailboxTally(const std::vector<std::unique_ptr<mail::Mailbox>>& mailboxes)
        : mailboxes_(mailboxes), exported_(mailboxes.size()) {}

    void Exported(size_t mailbox) { ++exported_[mailbox]; }

    // A mailbox that cannot be written ends the run: it and every mailbox from `unfinished` on
    // that is kept whole or not at all keep nothing, and their files no longer count as exported.
    void Unwritten(StatusLog& log, size_t mailbox, size_t unfinished, const std::string& failure) const {
        const bool whole = mailboxes_[mailbox]->KeptWhole();
        log.WriteNote("dravlin: " + failure + (whole ? "; nothing of this run was kept in it" : ""));
        log.CountUnwritten();
        size_t lost = whole && mailbox < unfinished ? exported_[mailbox] : 0;
        for (size_t i = unfinished; i < mailboxes_.size(); ++i) {
            if (mailboxes_[i]->KeptWhole()) lost += exported_[i];
        }
        log.DiscardConverted(lost);
    }

private:
    const std::vector<std::unique_ptr<mail::Mailbox>>& mailboxes_;
    std::vector<size_t> exported_;  // files reported exported, per mailbox
};

}  // namespace

JobMessages ReadJobMessages(engine::Engine& engine, const ExportJob& job, const ExportOptions& options) {
    JobMessages read;
    if (job.notFound) {
        read.status = STATUS_NOT_FOUND;
        return read;
    }
    read.status = mail::ReadMailMessages(engine, job.source, options.reading, read.messages);
    // The search found the file: one that cannot be opened is an error, only one that is no CIM
    // file is passed over.
    if (job.messagesOnly && read.status == STATUS_BAD_FORMAT) {
        read.passedOver = true;
        read.messages.clear();
    }
    return read;
}

size_t ExportEngines(const ExportPlan& plan, const ExportOptions& options) {
    return std::clamp<size_t>(options.jobs, 1, std::max<size_t>(plan.jobs.size(), 1));
}

int ExecuteExport(const ExportPlan& plan, const ExportOptions& options, const StatusTextTable& texts,
                  std::ostream& err) {
    const InterruptionGuard interruption;
    std::vector<std::unique_ptr<mail::Mailbox>> mailboxes;
    for (const PlannedMailbox& planned : plan.mailboxes) {
        std::string error;
        mailboxes.push_back(mail::OpenMailbox(options.format, planned.path, planned.maildirSubfolder, error));
        if (!mailboxes.back()) {
            err << "dravlin: " << error << '\n';
            return kExitUsage;
        }
    }

    LogStyle style = options.style;
    style.totalFiles = plan.jobs.size();
    StatusLog log(texts, err, style);
    MailboxTally tally(mailboxes);
    mail::DistinctMessages distinct;
    // After everything its workers use.
    EngineWorkers<JobOutcome> crew;
    if (!StartExportEngines(plan, options, crew, err)) return kExitNoMemory;
    const size_t threads = crew.Engines();
    // Set when a mailbox cannot be written: no further file is started, and the files in flight
    // keep nothing.
    std::atomic<bool>& stopped = crew.Stopped();
    OrderedPool<JobOutcome>::Work work;
    work.run = [&](size_t worker, size_t i) {
        return ReadJob(crew.Engine(worker), plan.jobs[i], options, *mailboxes[plan.jobs[i].mailbox]);
    };
    // Message-IDs are settled in plan order, whichever worker reads a file first.
    work.inOrder = [&](size_t, JobOutcome& outcome) {
        try {
            distinct.Settle(outcome.messages);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
    };
    // With one engine, this thread stores each file's messages while a worker makes the next
    // file's: the system's work of making the files overlaps with building the messages.
    const bool storedHere = threads == 1;
    // Otherwise a mailbox that takes messages in any order stores them on the worker; an mbox
    // takes them in plan order from the reporter below.
    const auto storesHere = [storedHere](const mail::Mailbox& mailbox) { return storedHere || mailbox.InOrder(); };
    // Copied, as locals declared after the workers' owner go before the workers end.
    work.afterInOrder = [&, storesHere](size_t i, JobOutcome& outcome) {
        const ExportJob& job = plan.jobs[i];
        mail::Mailbox& mailbox = *mailboxes[job.mailbox];
        if (!outcome.failure.empty() || storesHere(mailbox)) return;
        try {
            mail::Mailbox::Stored stored = mailbox.StoreUnlessStopped(outcome.messages, job.stem, &stopped);
            outcome.failure = std::move(stored.failure);
            outcome.abandoned = stored.abandoned;
            outcome.stored = std::move(stored.files);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        if (!outcome.failure.empty()) stopped = true;
        outcome.messages.clear();
    };
    // The one worker of a single engine makes only the file after the one being stored, so
    // that memory stays as small as without it.
    OrderedPool<JobOutcome>& pool =
        crew.StartWorkers(WorkOrder::InPlanOrder(plan.jobs.size()), threads,
                          storedHere ? kStoredFilesAhead : threads * kExportFilesAheadPerWorker, std::move(work));

    const std::vector<size_t> lastJobs = LastJobs(plan);
    bool unwritable = false;
    size_t leftOut = 0;  // files not exported because the run stopped at a mailbox that cannot be written
    for (size_t i = 0; i < plan.jobs.size(); ++i) {
        const ExportJob& job = plan.jobs[i];
        mail::Mailbox& mailbox = *mailboxes[job.mailbox];
        std::optional<JobOutcome> outcome = pool.Take(i);
        // After a mailbox that cannot be written a mailbox stored here takes nothing more.
        if (outcome && stopped && storesHere(mailbox)) outcome->abandoned = true;
        if (!outcome || outcome->abandoned) {
            if (stopped) ++leftOut;
            continue;
        }
        if (outcome->failure.empty() && storesHere(mailbox)) {
            // This thread takes the signals: held back while it names each file, a signal that
            // ends the program comes before the file is made or once it has its pending name.
            const sigset_t outside = OutsideSignals();
            const platform::SignalsHeldDuringPasses whileNaming(outside);
            mail::Mailbox::Stored stored = mailbox.StoreUnlessStopped(outcome->messages, job.stem, nullptr);
            outcome->failure = std::move(stored.failure);
            outcome->stored = std::move(stored.files);
        }
        if (outcome->failure.empty() && i == lastJobs[job.mailbox]) outcome->failure = mailbox.Close();
        if (!outcome->failure.empty()) {
            log.Report(job.source, STATUS_WRITE_ERROR);
            tally.Unwritten(log, job.mailbox, 0, outcome->failure);
            unwritable = true;
            stopped = true;
            continue;
        }
        if (outcome->passedOver) {
            log.PassOver(1);
            continue;
        }
        if (outcome->stored.Empty()) {
            log.Report(job.source, outcome->status);
        } else {
            // The files are kept once the line that names them is out, and not one moment
            // before: a signal that ends the program takes either both or neither. The line
            // only goes into the log's block while the signals wait, never onto the error stream,
            // which may not take it for ever: a second Ctrl+C must still end the program.
            log.MakeRoomForLine(job.source);
            const SignalsHeldBack lineAndFilesTogether;
            log.Report(job.source, outcome->status);
            outcome->stored.Keep();
        }
        if (outcome->status == STATUS_OK) tally.Exported(job.mailbox);
    }
    if (leftOut > 0) {
        log.WriteNote("dravlin: the run stopped at the write error: " + std::to_string(leftOut) +
                      (leftOut == 1 ? " file was" : " files were") + " not exported");
    }
    // A run that was stopped keeps what it stored; one that could not write keeps nothing more.
    for (size_t i = 0; i < mailboxes.size() && !unwritable; ++i) {
        if (const std::string error = mailboxes[i]->Finish(); !error.empty()) {
            tally.Unwritten(log, i, i + 1, error);
            unwritable = true;
        }
    }
    const int signal = InterruptingSignal();
    if (signal != 0) log.WriteNote("dravlin: interrupted: the run stopped after the files in progress");
    log.WriteSummary();
    if (signal != 0) return 128 + signal;
    if (unwritable) return kExitUsage;
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
