// Carries out an export plan: source files read and made into messages on several threads,
// stored in their mailboxes, a status line per file in plan order and the summary on the error
// stream.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "cli/engine_workers.h"
#include "cli/export_plan.h"
#include "cli/status_log.h"
#include "cli/status_texts.h"
#include "dravlinw.h"
#include "engine/engine.h"
#include "mail/cim_mail_reader.h"
#include "mail/mime_writer.h"

namespace dravlin::cli {

struct ExportOptions {
    mail::MailboxFormat format = mail::MailboxFormat::kMbox;
    mail::ReadSettings reading;
    mail::TimeZone zone = mail::TimeZone::Local();
    unsigned jobs = 1;
    LogStyle style;
};

// The exit status, as `convert` gives it: 0 every file exported, 1 some file failed, 2 a
// mailbox that cannot be written (the run stops there; an mbox then keeps nothing of it),
// 128 + the signal that interrupted the run (what is exported until then stays).
// Up to `jobs` threads read files side by side; the mailboxes' bytes and the status lines are
// the same for every number of jobs. At most a few files per thread are held at a time,
// however large the cabinet.
// What every export reads of a job's file: its status and messages; passedOver where a file of
// a cabinet folder is no message and is passed over without a status line.
struct JobMessages {
    uint16_t status = STATUS_OK;
    bool passedOver = false;
    std::vector<mail::MailMessage> messages;
};
// Throws what the reading throws (a message too large for memory).
JobMessages ReadJobMessages(engine::Engine& engine, const ExportJob& job, const ExportOptions& options);

// How many engines an export runs: one for each thread, as many as the options ask and the files
// need.
size_t ExportEngines(const ExportPlan& plan, const ExportOptions& options);
// Starts them; false, with the reason on err, when their work buffers cannot be had.
template <typename Outcome>
bool StartExportEngines(const ExportPlan& plan, const ExportOptions& options, EngineWorkers<Outcome>& crew,
                        std::ostream& err) {
    if (crew.StartEngines(ExportEngines(plan, options), EnginesWanted::kEvery)) return true;
    err << "dravlin: not enough memory for the engine's work buffers\n";
    return false;
}

int ExecuteExport(const ExportPlan& plan, const ExportOptions& options, const StatusTextTable& texts,
                  std::ostream& err);

}  // namespace dravlin::cli
