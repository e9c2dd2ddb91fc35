#include "cli/html_export_run.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/cim_records.h"
#include "engine/engine.h"
#include "web/archive_writer.h"
#include "web/from_mail_message.h"

namespace dravlin::cli {
namespace {

// How many files each thread may read ahead of the status lines.
constexpr size_t kFilesAheadPerThread = 8;

struct FileOutcome {
    uint16_t status = STATUS_OK;
    bool passedOver = false;
    bool isThread = false;
    std::vector<web::PreparedMessage> messages;
    std::string failure;  // what threw
};

FileOutcome ReadFile(engine::Engine& engine, const ExportJob& job, const ExportOptions& options) {
    FileOutcome outcome;
    if (job.notFound) {
        outcome.status = STATUS_NOT_FOUND;
        return outcome;
    }
    try {
        std::vector<mail::MailMessage> messages;
        outcome.status = mail::ReadMailMessages(engine, job.source, options.reading, messages);
        if (job.messagesOnly && (outcome.status == STATUS_NOT_FOUND || outcome.status == STATUS_BAD_FORMAT)) {
            outcome.passedOver = true;
            return outcome;
        }
        outcome.isThread = !messages.empty() && engine::ProbeType(job.source) == FILE_TYPE_FORUM_THREAD;
        for (const mail::MailMessage& message : messages) {
            outcome.messages.push_back(web::PrepareMessage(web::FromMailMessage(message, options.zone)));
        }
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

// Reads the plan's files on up to one thread per engine, a bounded number ahead, and hands
// each outcome to the caller's thread in plan order.
class OrderedReads {
public:
    OrderedReads(const ExportPlan& plan, const ExportOptions& options, std::vector<engine::Engine>& engines)
        : plan_(plan),
          options_(options),
          engines_(engines),
          slots_(engines.size() * kFilesAheadPerThread),
          limit_(slots_.size()) {}

    // consume answers whether to go on.
    template <typename Consume>
    void Run(Consume consume) {
        if (engines_.size() == 1) {
            for (const ExportJob& job : plan_.jobs) {
                FileOutcome outcome = ReadFile(engines_.front(), job, options_);
                if (!consume(job, outcome)) break;
            }
            return;
        }
        std::vector<std::jthread> workers;
        for (engine::Engine& engine : engines_) workers.emplace_back([this, &engine] { Work(engine); });
        for (size_t i = 0; i < plan_.jobs.size(); ++i) {
            FileOutcome outcome;
            bool roomWanted = false;
            {
                std::unique_lock lock(mutex_);
                std::optional<FileOutcome>& slot = slots_[i % slots_.size()];
                done_.wait(lock, [&] { return slot.has_value(); });
                outcome = std::move(*slot);
                slot.reset();
                // The slot is free for the job that many places further on: one more job.
                limit_ = i + 1 + slots_.size();
                roomWanted = waitingForRoom_ > 0;
            }
            if (roomWanted) room_.notify_one();
            if (!consume(plan_.jobs[i], outcome)) break;
        }
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
    }

private:
    void Work(engine::Engine& engine) {
        while (true) {
            size_t job;
            {
                std::unique_lock lock(mutex_);
                if (!stop_ && next_ < plan_.jobs.size() && next_ >= limit_) {
                    ++waitingForRoom_;
                    room_.wait(lock, [&] { return stop_ || next_ < limit_; });
                    --waitingForRoom_;
                }
                if (stop_ || next_ >= plan_.jobs.size()) return;
                job = next_++;
            }
            FileOutcome outcome = ReadFile(engine, plan_.jobs[job], options_);
            {
                std::lock_guard lock(mutex_);
                slots_[job % slots_.size()] = std::move(outcome);
            }
            done_.notify_one();
        }
    }

    const ExportPlan& plan_;
    const ExportOptions& options_;
    std::vector<engine::Engine>& engines_;
    std::vector<std::optional<FileOutcome>> slots_;  // job i in slot i modulo the size
    std::mutex mutex_;
    std::condition_variable done_;
    std::condition_variable room_;
    size_t next_ = 0;
    size_t limit_;  // workers take no job from here on until more are handed over
    size_t waitingForRoom_ = 0;
    bool stop_ = false;
};

}  // namespace

int ExecuteHtmlExport(const std::string& destination, const ExportPlan& plan, const ExportOptions& options,
                      const StatusTextTable& texts, std::ostream& err) {
    const InterruptionGuard interruption;
    std::vector<std::string> folders;
    for (const PlannedMailbox& folder : plan.mailboxes) folders.push_back(folder.name);
    std::string error;
    std::unique_ptr<web::ArchiveWriter> archive = web::ArchiveWriter::Open(destination, folders, error);
    if (!archive) {
        err << "dravlin: " << error << '\n';
        return kExitUsage;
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
    const auto unwritten = [&](const std::string& failure) {
        log.WriteNote("dravlin: " + failure + "; the archive was left as it was");
        log.CountUnwritten();
        log.DiscardConverted(SIZE_MAX);  // nothing of the run is kept
        unwritable = true;
    };
    OrderedReads reads(plan, options, engines);
    reads.Run([&](const ExportJob& job, FileOutcome& outcome) {
        if (Interrupted()) return false;
        if (outcome.passedOver) {
            log.PassOver(1);
            return true;
        }
        if (outcome.failure.empty() && !outcome.messages.empty()) {
            outcome.failure = archive->Add(static_cast<uint32_t>(job.mailbox), outcome.isThread, outcome.messages);
        }
        if (!outcome.failure.empty()) {
            log.Report(job.source, STATUS_WRITE_ERROR);
            unwritten(outcome.failure);
            return false;
        }
        log.Report(job.source, outcome.status);
        return true;
    });
    // An interruption while the pages are written still keeps the old archive; once the new one
    // is in place the run is done.
    bool placed = false;
    if (!unwritable && !Interrupted()) {
        std::string failure = archive->WritePages(static_cast<unsigned>(threads));
        if (failure.empty() && !Interrupted()) {
            failure = archive->PutInPlace();
            placed = failure.empty();
        }
        if (!failure.empty()) unwritten(failure);
    }
    const int signal = placed ? 0 : InterruptingSignal();
    if (signal != 0) {
        log.WriteNote("dravlin: interrupted: nothing of this run was kept; the archive was left as it was");
        log.DiscardConverted(SIZE_MAX);  // nothing of the run is kept
    }
    log.WriteSummary();
    for (engine::Engine& engine : engines) engine::ExitEngine(engine);
    if (signal != 0) return 128 + signal;
    if (unwritable) return kExitUsage;
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
