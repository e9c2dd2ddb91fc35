#include "cli/export_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/engine.h"
#include "mail/distinct_messages.h"

namespace dravlin::cli {
namespace {

// How many files each thread may read ahead of the status lines.
constexpr size_t kFilesAheadPerThread = 8;

struct JobOutcome {
    uint16_t status = STATUS_OK;
    bool passedOver = false;
    std::vector<mail::SerializedMessage> messages;  // for a mailbox that stores in order
    std::string failure;                            // a mailbox that cannot be written, or what threw
    bool stored = false;                            // settled and, where the mailbox allows, stored
};

class ExportRun {
public:
    ExportRun(const ExportPlan& plan, const ExportOptions& options,
              std::vector<std::unique_ptr<mail::Mailbox>>& mailboxes, std::vector<engine::Engine>& engines)
        : plan_(plan),
          options_(options),
          mailboxes_(mailboxes),
          engines_(engines),
          outcomes_(engines.size() * kFilesAheadPerThread),
          limit_(outcomes_.size()) {}

    // Runs a worker on each engine and hands each job's outcome to report in plan order;
    // report answers whether to go on.
    template <typename Report>
    void Run(Report report) {
        if (engines_.size() == 1) {
            // One engine needs no thread to hand the files over to.
            for (const ExportJob& job : plan_.jobs) {
                JobOutcome outcome = Export(engines_.front(), job);
                Settle(outcome);
                Store(job, outcome);
                if (!report(job, outcome)) break;
            }
            return;
        }
        std::vector<std::jthread> workers;
        for (engine::Engine& engine : engines_) workers.emplace_back([this, &engine] { Work(engine); });
        for (size_t i = 0; i < plan_.jobs.size(); ++i) {
            JobOutcome outcome;
            bool roomWanted = false;
            {
                std::unique_lock lock(mutex_);
                std::optional<JobOutcome>& slot = outcomes_[i % outcomes_.size()];
                if (!slot || !slot->stored) {
                    awaited_ = i;
                    done_.wait(lock, [&] { return slot.has_value() && slot->stored; });
                    awaited_ = kNone;
                }
                outcome = std::move(*slot);
                slot.reset();
                // The slot is free for the job that many places further on.
                limit_ = i + 1 + outcomes_.size();
                roomWanted = waitingForRoom_ > 0;
            }
            if (roomWanted) room_.notify_one();
            if (!report(plan_.jobs[i], outcome)) break;
        }
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    void Work(engine::Engine& engine) {
        const size_t jobs = plan_.jobs.size();
        while (true) {
            size_t job;
            {
                std::unique_lock lock(mutex_);
                if (!stop_ && next_ < jobs && next_ >= limit_) {
                    ++waitingForRoom_;
                    room_.wait(lock, [&] { return stop_ || next_ < limit_; });
                    --waitingForRoom_;
                }
                if (stop_ || next_ >= jobs) break;
                job = next_++;
            }
            JobOutcome outcome = Export(engine, plan_.jobs[job]);
            // Message-IDs are settled in plan order, whichever worker finishes first: the worker
            // that brings the next job to settle settles every one that waits after it, and
            // stores them, so that no worker waits for another.
            size_t first, end;
            {
                std::lock_guard lock(mutex_);
                outcomes_[job % outcomes_.size()] = std::move(outcome);
                first = end = settled_;
                // Below limit_ a slot that holds an outcome holds that job's.
                while (end < jobs && end < limit_ && outcomes_[end % outcomes_.size()].has_value()) {
                    Settle(*outcomes_[end % outcomes_.size()]);
                    ++end;
                }
                settled_ = end;
            }
            // No other thread touches these outcomes until they are marked stored.
            for (size_t i = first; i < end; ++i) Store(plan_.jobs[i], *outcomes_[i % outcomes_.size()]);
            bool awaited = false;
            {
                std::lock_guard lock(mutex_);
                for (size_t i = first; i < end; ++i) outcomes_[i % outcomes_.size()]->stored = true;
                awaited = awaited_ >= first && awaited_ < end;
            }
            // Only the job that the reporter waits for wakes it.
            if (awaited) done_.notify_one();
        }
    }

    // Gives the messages of the outcome their Message-IDs; in plan order.
    void Settle(JobOutcome& outcome) {
        try {
            distinct_.Settle(outcome.messages);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
    }

    // Stores the messages of a settled outcome in a mailbox that takes them in any order; an
    // mbox takes them from the reporter.
    void Store(const ExportJob& job, JobOutcome& outcome) {
        mail::Mailbox& mailbox = *mailboxes_[job.mailbox];
        if (!outcome.failure.empty() || mailbox.InOrder()) return;
        try {
            outcome.failure = mailbox.Store(outcome.messages, job.stem);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        outcome.messages.clear();
    }

    JobOutcome Export(engine::Engine& engine, const ExportJob& job) {
        JobOutcome outcome;
        if (job.notFound) {
            outcome.status = STATUS_NOT_FOUND;
            return outcome;
        }
        try {
            std::vector<mail::MailMessage> messages;
            outcome.status = mail::ReadMailMessages(engine, job.source, options_.reading, messages);
            if (job.messagesOnly && (outcome.status == STATUS_NOT_FOUND || outcome.status == STATUS_BAD_FORMAT)) {
                outcome.passedOver = true;
                return outcome;
            }
            const mail::Holding holding{mailboxes_[job.mailbox]->ScratchDirectory()};
            for (const mail::MailMessage& message : messages) {
                outcome.messages.push_back(mail::SerializeMessage(message, options_.zone, holding));
            }
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        return outcome;
    }

    const ExportPlan& plan_;
    const ExportOptions& options_;
    std::vector<std::unique_ptr<mail::Mailbox>>& mailboxes_;
    std::vector<engine::Engine>& engines_;
    // The outcomes of the jobs that are done and not yet reported, each in the slot of its
    // number modulo the size.
    std::vector<std::optional<JobOutcome>> outcomes_;
    std::mutex mutex_;
    std::condition_variable done_;     // the awaited job is done
    std::condition_variable room_;     // a worker may take a job again
    mail::DistinctMessages distinct_;  // guarded by mutex_ where workers run
    size_t settled_ = 0;               // the next job whose Message-IDs are settled
    size_t next_ = 0;                  // the next job a worker takes
    size_t limit_;                     // workers take no job from here on until more are reported
    size_t awaited_ = kNone;           // the job the reporter waits for
    size_t waitingForRoom_ = 0;        // workers waiting for limit_ to grow
    bool stop_ = false;
};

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

    const size_t threads = std::clamp<size_t>(options.jobs, 1, std::max<size_t>(plan.jobs.size(), 1));
    std::vector<engine::Engine> engines(threads);
    for (engine::Engine& engine : engines) {
        if (engine::InitEngine(engine) != ENGINE_OK) {
            err << "dravlin: not enough memory for the engine's work buffers\n";
            return kExitUsage;
        }
    }

    LogStyle style = options.style;
    style.totalFiles = plan.jobs.size();
    StatusLog log(texts, err, style);
    bool unwritable = false;
    MailboxTally tally(mailboxes);
    ExportRun run(plan, options, mailboxes, engines);
    run.Run([&](const ExportJob& job, JobOutcome& outcome) {
        if (Interrupted()) return false;
        if (outcome.passedOver) {
            log.PassOver(1);
            return true;
        }
        if (outcome.failure.empty() && !outcome.messages.empty()) {
            outcome.failure = mailboxes[job.mailbox]->Store(outcome.messages, job.stem);
        }
        if (!outcome.failure.empty()) {
            log.Report(job.source, STATUS_WRITE_ERROR);
            tally.Unwritten(log, job.mailbox, 0, outcome.failure);
            unwritable = true;
            return false;
        }
        log.Report(job.source, outcome.status);
        if (outcome.status == STATUS_OK) tally.Exported(job.mailbox);
        return true;
    });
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
    for (engine::Engine& engine : engines) engine::ExitEngine(engine);
    if (signal != 0) return 128 + signal;
    if (unwritable) return kExitUsage;
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
