// The engines of a run and the workers that run its tasks on them, in one owner: whatever way a
// run ends (through, stopped, a write error, an interruption), the workers are joined before any
// engine ends, so that no task ever converts on an engine whose work buffers are gone. An engine
// is set up (its output mode, what abandons its run) before StartWorkers: from then on a worker
// may be using it.
//
// The tasks may use more than the engines (the plan, mailboxes, an archive): declare the owner
// after all of that, so that all of it outlives the workers.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cli/interruption.h"
#include "cli/ordered_pool.h"
#include "engine/engine.h"

namespace dravlin::cli {

// Where the system gives the work buffers of only some of the engines asked for: the run goes on
// with those (kAsMany), or keeps none (kEvery).
enum class EnginesWanted { kAsMany, kEvery };

// Starts up to count engines into engines, which are none yet (and stay none when no engine
// could be had, or not every one with kEvery).
void StartEngines(std::vector<std::unique_ptr<engine::Engine>>& engines, size_t count, EnginesWanted wanted);
// Ends every engine.
void EndEngines(std::vector<std::unique_ptr<engine::Engine>>& engines);

template <typename Outcome>
class EngineWorkers {
public:
    using Pool = OrderedPool<Outcome>;

    EngineWorkers() = default;
    ~EngineWorkers() {
        EndWorkers();
        EndEngines(engines_);
    }
    EngineWorkers(const EngineWorkers&) = delete;
    EngineWorkers& operator=(const EngineWorkers&) = delete;

    // Starts up to count engines, once and before the workers; false when none could be had (see
    // EnginesWanted).
    bool StartEngines(size_t count, EnginesWanted wanted) {
        cli::StartEngines(engines_, count, wanted);
        return !engines_.empty();
    }
    size_t Engines() const { return engines_.size(); }
    engine::Engine& Engine(size_t i) { return *engines_[i]; }

    // Set when the run is to stop: no task starts after it. It outlives the workers and the
    // engines, so that an engine may be given it as the flag that abandons its run.
    std::atomic<bool>& Stopped() { return stopped_; }

    // Starts the pool's workers (see OrderedPool) on the engines, worker n on engine n; with no
    // workers the pool runs each task on the thread that takes it, on engine 0. The workers start
    // with the signals from outside held back for good: such a signal is taken by the thread that
    // reports, never in the midst of a worker's task (an export's files half named).
    Pool& StartWorkers(WorkOrder order, size_t workers, std::optional<size_t> ahead, typename Pool::Work work) {
        const SignalsHeldBack onTheReportingThreadOnly;
        pool_.emplace(std::move(order), workers, ahead, std::move(work), stopped_);
        return *pool_;
    }
    // Null until the workers start and once they end.
    Pool* Workers() { return pool_ ? &*pool_ : nullptr; }
    // Joins the workers; each ends after its task in progress.
    void EndWorkers() { pool_.reset(); }

private:
    std::atomic<bool> stopped_{false};
    std::vector<std::unique_ptr<engine::Engine>> engines_;
    std::optional<Pool> pool_;  // after the engines: the workers go first
};

}  // namespace dravlin::cli
