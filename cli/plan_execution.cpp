#include "cli/plan_execution.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "cli/engine_workers.h"
#include "cli/interruption.h"
#include "cli/ordered_pool.h"
#include "cli/status_log.h"
#include "dravlinw.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "platform/paths.h"

namespace dravlin::cli {
namespace {

// A step for one file that may be no message, and is none: it is passed over. Asked only when
// the engine could not open the step's destination: for a file that is no message the engine
// writes nothing, and so makes no output file, by itself. A file that cannot be opened may be a
// message: its destination that cannot be made is reported.
bool IsPassedOver(const PlannedStep& step) {
    const bool oneFile = step.sources.size() == 1 && step.files.empty();
    return step.messagesOnly && oneFile && IsNoMessage(step.sources[0]);
}

struct StepResult {
    uint16_t result = ENGINE_OK;
    int error = 0;            // the host's error number when the destination could not be written
    size_t passedOver = 0;    // files that are no messages, passed over without a report
    size_t converted = 0;     // files reported converted
    bool regularFile = true;  // the destination was a regular file: a failed run kept nothing in it
};

StepResult RunStep(engine::Engine& engine, const ConversionPlan& plan, const PlannedStep& step, StatusWindow& window) {
    std::vector<const char*> sources;
    sources.reserve(step.sources.size() + 1);
    for (const std::string& source : step.sources) sources.push_back(source.c_str());
    sources.push_back(nullptr);
    engine.sourcesFound = step.sourcesFound;
    const uint16_t result = engine::ConvertSources(engine, plan.flags, plan.margin, plan.lineLength,
                                                   step.destination.c_str(), sources.data(), window.Window());
    if (result == ENGINE_DEST_ERROR && IsPassedOver(step)) return {ENGINE_OK, 0, 1};
    return {result, result == ENGINE_OK ? 0 : engine.output.Error(), window.PassedOver(), window.Converted(),
            engine.output.IsRegularFile()};
}

// Whether the host's error says that the disk, or the user's quota, is full: no later file would
// find room either.
bool IsFull(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) return true;
#endif
    return error == ENOSPC;
}

// Whether the step's output could not be written, or its file not even be made on a full disk:
// it ends the whole command.
bool EndsCommand(const StepResult& outcome) {
    return outcome.result == ENGINE_WRITE_ERROR || (outcome.result == ENGINE_DEST_ERROR && IsFull(outcome.error));
}

// The result of a step that has run; true when its destination could not be written.
bool ReportResult(const PlannedStep& step, const StepResult& outcome, StatusLog& log) {
    if (outcome.result != ENGINE_DEST_ERROR && outcome.result != ENGINE_WRITE_ERROR) return false;
    const std::string destination = ShownName(DestinationName(step.destination));
    if (outcome.result == ENGINE_DEST_ERROR) {
        // The engine refuses an existing CIM file or key file as it refuses one that it cannot open.
        const char* cim = engine::CimFileKind(step.destination);
        log.WriteNote("dravlin: cannot write " + destination + ": " +
                      (cim != nullptr ? "it is " + std::string(cim) + ", which is never overwritten"
                                      : std::string(std::strerror(outcome.error))));
    } else {
        log.WriteNote("dravlin: error writing " + destination +
                      (outcome.error != 0 ? std::string(": ") + std::strerror(outcome.error) : std::string()) +
                      (outcome.regularFile
                           ? "; nothing of this run was kept in it"
                           : "; what was written before it has gone out: the files converted whole, the file being "
                             "written at most in part"));
        // A destination kept whole or not at all kept none of the files reported converted in it.
        if (outcome.regularFile) log.DiscardConverted(outcome.converted);
    }
    log.CountUnwritten();
    return true;
}

// The conversion steps in the order the workers take them: in groups that share a destination,
// each group in plan order, so that two engines never write one file at once. The file system
// creates the entries of one directory one at a time, so the groups take the output directories
// in turn (each directory's groups in the order of their first step), and workers that run side
// by side mostly write into different ones.
WorkOrder OrderWork(const ConversionPlan& plan) {
    constexpr size_t kNoGroup = SIZE_MAX;
    std::vector<size_t> groupOfStep(plan.steps.size(), kNoGroup);
    std::vector<size_t> firstStep;  // of each group, the groups in plan order
    std::vector<size_t> sizes;
    {
        std::unordered_map<std::string_view, size_t> groupOf;
        groupOf.reserve(plan.steps.size());
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            if (plan.steps[i].kind != StepKind::kConvert) continue;
            const auto [found, added] = groupOf.emplace(plan.steps[i].destination, firstStep.size());
            if (added) {
                firstStep.push_back(i);
                sizes.push_back(0);
            }
            groupOfStep[i] = found->second;
            ++sizes[found->second];
        }
    }

    std::vector<std::vector<size_t>> byDirectory;  // the groups of each output directory
    std::unordered_map<std::string_view, size_t> directoryOf;
    for (size_t g = 0; g < firstStep.size(); ++g) {
        const std::string_view destination = plan.steps[firstStep[g]].destination;
        const std::string_view directory = destination.substr(0, platform::DirectoryPartLength(destination));
        const auto [found, added] = directoryOf.emplace(directory, byDirectory.size());
        if (added) byDirectory.emplace_back();
        byDirectory[found->second].push_back(g);
    }

    WorkOrder order;
    order.groupStarts.reserve(firstStep.size() + 1);
    std::vector<size_t> startOf(firstStep.size());
    size_t at = 0;
    for (size_t turn = 0; order.groupStarts.size() < firstStep.size(); ++turn) {
        for (const std::vector<size_t>& directoryGroups : byDirectory) {
            if (turn >= directoryGroups.size()) continue;
            const size_t g = directoryGroups[turn];
            startOf[g] = at;
            order.groupStarts.push_back(at);
            at += sizes[g];
        }
    }
    order.groupStarts.push_back(at);
    order.tasks.resize(at);
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        if (groupOfStep[i] != kNoGroup) order.tasks[startOf[groupOfStep[i]]++] = i;
    }
    return order;
}

struct StepOutcome {
    StepResult result;
    std::vector<FileStatus> statuses;
    std::string failure;  // what stopped the step, when something threw
};

// Runs a step on a worker's engine; its status lines are kept for the reporter. A step that
// ends the command sets stopped: no worker starts a step after it, and the engines, which
// abandon on it, keep nothing of the steps in flight.
StepOutcome RunKept(engine::Engine& engine, const ConversionPlan& plan, const PlannedStep& step,
                    std::atomic<bool>& stopped, const std::function<void()>& beforeEachReport = nullptr) {
    StepOutcome outcome;
    try {
        StatusWindow window(outcome.statuses, step.Reported(), step.messagesOnly);
        window.BeforeEachReport(beforeEachReport);
        outcome.result = RunStep(engine, plan, step, window);
        if (EndsCommand(outcome.result)) stopped = true;
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

// Whether the plan converts many files, each step one of them into an output file of its own:
// then one engine puts each file's output in place while it converts the next.
bool ConvertsFileByFile(const ConversionPlan& plan) {
    return plan.steps.size() > 1 && std::all_of(plan.steps.begin(), plan.steps.end(), [](const PlannedStep& step) {
               return step.kind != StepKind::kConvert || step.Reported().size() == 1;
           });
}

// A step whose output was handed over to be put in place, once that is through: where it could
// not be, the step ends as the engine ends one whose output goes out at once, a failed write
// being its file's status.
void TakeCommitted(platform::DosTextWriter& output, StepOutcome& outcome) {
    const platform::CommitOutcome committed = output.TakeCommitted();
    if (committed.placed) return;
    if (!committed.written && !outcome.statuses.empty()) {
        uint16_t& last = outcome.statuses.back().status;
        if (last == STATUS_OK) --outcome.result.converted;
        last = STATUS_WRITE_ERROR;
    }
    outcome.result.result = ENGINE_WRITE_ERROR;
    outcome.result.error = committed.error;
    outcome.result.regularFile = true;  // only a run kept whole is put in place behind the next
}

size_t FilesOf(const ConversionPlan& plan) {
    size_t files = 0;
    for (const PlannedStep& step : plan.steps) files += step.kind == StepKind::kNotFound ? 1 : step.Reported().size();
    return files;
}

}  // namespace

int ExecutePlan(const ConversionPlan& plan, const StatusTextTable& texts, std::ostream& err, unsigned jobs,
                LogStyle style) {
    const InterruptionGuard interruption;
    // One engine needs no work order: it runs the plan as it stands.
    WorkOrder order = jobs > 1 ? OrderWork(plan) : WorkOrder{{}, {0}};
    const size_t engineCount = std::clamp<size_t>(jobs, 1, std::max<size_t>(order.Groups(), 1));
    // Each output file is a run of its own, and a write error ends the whole command: the files
    // finished stay, the ones in flight are abandoned, no further one is started.
    EngineWorkers<StepOutcome> crew;
    std::atomic<bool>& stopped = crew.Stopped();
    if (!crew.StartEngines(engineCount, EnginesWanted::kAsMany)) {
        err << "dravlin: not enough memory for the engine's work buffers\n";
        return kExitNoMemory;
    }
    // Every engine is set up before a worker may use it. One engine that converts file by file
    // puts each file's output in place on a thread of its output's while it converts the next;
    // the file's lines wait until its output is in place.
    for (size_t i = 0; i < crew.Engines(); ++i) crew.Engine(i).abandon = &stopped;
    platform::DosTextWriter& output = crew.Engine(0).output;
    output.SetCommitAhead(crew.Engines() == 1 && ConvertsFileByFile(plan));

    style.totalFiles = FilesOf(plan);
    StatusLog log(texts, err, style);
    bool unwritable = false;
    bool failed = false;
    size_t leftOut = 0;  // files not converted because the command stopped at a write error
    OrderedPool<StepOutcome>* sideBySide = nullptr;
    if (crew.Engines() > 1) {
        OrderedPool<StepOutcome>::Work work;
        work.run = [&](size_t worker, size_t step) {
            return RunKept(crew.Engine(worker), plan, plan.steps[step], stopped);
        };
        sideBySide = &crew.StartWorkers(std::move(order), crew.Engines(), std::nullopt, std::move(work));
        // The lines of the steps that are done go out together.
        if (sideBySide->Workers() > 0) {
            log.HoldLines();
        } else {
            // No thread to be had: engine 0 runs the plan as it stands.
            crew.EndWorkers();
            sideBySide = nullptr;
        }
    }
    // The lines of a step, in plan order, once it is through. Its output is in place, so they
    // are held back only while fewer steps than the workers run at once are held: a signal that
    // cannot be caught leaves at most the files in flight unnamed. One engine's go out before
    // the output of its next step is in place.
    const size_t stepsAtOnce = sideBySide ? sideBySide->Workers() : 1;
    size_t stepsHeld = 0;
    auto report = [&](const PlannedStep& step, const StepOutcome& outcome) {
        for (const FileStatus& status : outcome.statuses) log.Report(status.file, status.status);
        log.PassOver(outcome.result.passedOver);
        if (!outcome.failure.empty()) {
            log.WriteNote("dravlin: " + outcome.failure);
            log.CountUnwritten();
            failed = true;
            return;
        }
        unwritable |= ReportResult(step, outcome.result, log);
        if (++stepsHeld < stepsAtOnce) return;
        log.WriteHeld();
        stepsHeld = 0;
    };
    struct Waiting {
        size_t step;
        StepOutcome outcome;
    };
    std::optional<Waiting> waiting;
    bool waitingPlaced = true;  // the step that waited last was put in place
    // Reports the step waiting for its output to be in place. One that could not be put in place
    // stops the command.
    auto finishWaiting = [&] {
        if (!waiting) return;
        TakeCommitted(output, waiting->outcome);
        waitingPlaced = !EndsCommand(waiting->outcome.result);
        if (!waitingPlaced) stopped = true;
        report(plan.steps[waiting->step], waiting->outcome);
        waiting.reset();
    };
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const PlannedStep& step = plan.steps[i];
        if (step.kind == StepKind::kNotFound) {
            finishWaiting();
            if (stopped) {
                ++leftOut;
            } else if (!Interrupted()) {
                log.Report(step.sources.front(), STATUS_NOT_FOUND);
            }
            continue;
        }
        std::optional<StepOutcome> outcome;
        if (sideBySide) {
            // The log writes the lines it holds before it waits.
            outcome = sideBySide->Take(i, [&] { log.WriteHeld(); });
            // A step in flight when another could not write kept nothing: its files are not counted.
            if (outcome && outcome->result.result == engine::kRunAbandoned) {
                leftOut += step.Reported().size();
                continue;
            }
        } else if (output.CommitsAhead()) {
            if (!Interrupted() && !stopped) {
                // The step before is reported by the time this one reports its file, so that at
                // most one file is in place before its line is due, even for a signal that ends
                // the program; where it could not be put in place, this step is abandoned.
                StepOutcome ran = RunKept(crew.Engine(0), plan, step, stopped, finishWaiting);
                finishWaiting();
                // Converted while the file before it could not be put in place, it kept nothing:
                // it counts as never started.
                if (!waitingPlaced) {
                    leftOut += step.Reported().size();
                    continue;
                }
                if (output.CommitsHanded() > 0) {
                    waiting = Waiting{i, std::move(ran)};
                    continue;
                }
                outcome = std::move(ran);
            } else {
                finishWaiting();
            }
        } else if (!Interrupted() && !stopped) {
            // One engine reports as it goes, so a long single-file run shows its progress.
            outcome.emplace();
            StatusWindow window(log, step.Reported(), step.messagesOnly);
            outcome->result = RunStep(crew.Engine(0), plan, step, window);
            if (EndsCommand(outcome->result)) stopped = true;
        }
        if (!outcome) {
            if (stopped) leftOut += step.Reported().size();
            continue;
        }
        report(step, *outcome);
    }
    finishWaiting();
    const int signal = InterruptingSignal();
    if (signal != 0) log.WriteNote("dravlin: interrupted: the run stopped after the file in progress");
    if (leftOut > 0) {
        log.WriteNote("dravlin: the run stopped at the write error: " + std::to_string(leftOut) +
                      (leftOut == 1 ? " file was" : " files were") + " not converted; the output files finished stay");
    }
    log.WriteSummary();

    if (signal != 0) return 128 + signal;
    if (unwritable || failed) return kExitUsage;
    return log.Errors() == 0 ? kExitConverted : kExitFileErrors;
}

}  // namespace dravlin::cli
