// Workers that run the tasks of a plan side by side, each on a state of its own (an engine), and
// hand every task's outcome to the one thread that reports them, in plan order: whatever the
// number of workers, the reports come in the same order.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/interruption.h"

namespace dravlin::cli {

// How many files each worker of an export may read ahead of the status lines: their outcomes hold
// whole messages, so the bound keeps memory flat.
constexpr size_t kExportFilesAheadPerWorker = 8;

// The order in which workers take the tasks: in groups, each of which one worker runs one task
// after another in the order given (tasks that write one file must never run at once). Flat, for
// the thousands of files of a cabinet.
struct WorkOrder {
    std::vector<size_t> tasks;        // every task to run, group after group
    std::vector<size_t> groupStarts;  // where each group begins in tasks, then tasks.size()

    size_t Groups() const { return groupStarts.size() - 1; }
    // Tasks 0 to count - 1 in plan order, each a group of its own.
    static WorkOrder InPlanOrder(size_t count);
};

template <typename Outcome>
class OrderedPool {
public:
    struct Work {
        // Runs a task on the state of worker number `worker`; never throws.
        std::function<Outcome(size_t worker, size_t task)> run;
        // When given: called for every task that ran, in plan order and one at a time, once its
        // outcome is there (every task of the plan must then be in the order); then `afterInOrder`
        // on the same thread, side by side with the other workers, before the outcome is handed
        // over. Never throw.
        std::function<void(size_t task, Outcome&)> inOrder;
        std::function<void(size_t task, Outcome&)> afterInOrder;
    };

    // Up to `workers` threads (as many as the system gives; with none, Take runs each task on the
    // calling thread) take the tasks `tasks` in their order. With `ahead`, tasks taken in plan order
    // one at a time, no task is started while `ahead` tasks before it wait to be taken over: their
    // outcomes may be large. Once stop is set, or the run is interrupted, no further task runs.
    OrderedPool(WorkOrder tasks, size_t workers, std::optional<size_t> ahead, Work work, const std::atomic<bool>& stop)
        : order_(std::move(tasks)),
          work_(std::move(work)),
          stop_(stop),
          bounded_(ahead.has_value()),
          taskCount_(TaskCount(order_)),
          slots_(std::max<size_t>(ahead ? std::min(*ahead, taskCount_) : taskCount_, 1)),
          limit_(bounded_ ? slots_.size() : SIZE_MAX) {
        threads_.reserve(workers);
        for (size_t worker = 0; worker < workers; ++worker) {
            try {
                threads_.emplace_back([this, worker] { Serve(worker); });
            } catch (const std::system_error&) {
                break;  // the system gives no more threads: the run goes on with those it gave
            }
        }
    }

    ~OrderedPool() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        room_.notify_all();
        threads_.clear();  // joined before the members they use go
    }

    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    size_t Workers() const { return threads_.size(); }

    // Waits until the task is through and hands its outcome over, none when the task did not run
    // because the run stopped first; beforeWaiting() is called when the task is not through yet.
    // Each task is taken once, in plan order.
    template <typename BeforeWaiting>
    std::optional<Outcome> Take(size_t task, BeforeWaiting beforeWaiting) {
        if (threads_.empty()) return RunHere(task);
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[task % slots_.size()];
        if (!slot.through) {
            lock.unlock();
            beforeWaiting();
            lock.lock();
            awaited_ = task;
            through_.wait(lock, [&] { return slot.through; });
            awaited_ = kNone;
        }
        std::optional<Outcome> outcome = std::move(slot.outcome);
        slot = Slot{};
        if (!bounded_) return outcome;
        // The slot is free for the task that many places further on.
        limit_ = task + 1 + slots_.size();
        const bool roomWanted = waitingForRoom_ > 0;
        lock.unlock();
        if (roomWanted) room_.notify_one();
        return outcome;
    }
    std::optional<Outcome> Take(size_t task) {
        return Take(task, [] {});
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    struct Slot {
        std::optional<Outcome> outcome;
        bool done = false;     // the task ran, or was passed by because the run stopped
        bool through = false;  // and has been through inOrder and afterInOrder: it may be taken
    };

    static size_t TaskCount(const WorkOrder& order) {
        size_t tasks = 0;
        for (const size_t task : order.tasks) tasks = std::max(tasks, task + 1);
        return tasks;
    }

    bool Stopping() const { return stop_.load() || Interrupted(); }

    std::optional<Outcome> RunHere(size_t task) {
        if (Stopping()) return std::nullopt;
        std::optional<Outcome> outcome = work_.run(0, task);
        if (work_.inOrder) work_.inOrder(task, *outcome);
        if (work_.afterInOrder) work_.afterInOrder(task, *outcome);
        return outcome;
    }

    void Serve(size_t worker) {
        while (true) {
            size_t group;
            {
                std::unique_lock lock(mutex_);
                auto hasRoom = [&] { return nextGroup_ >= order_.Groups() || FirstTask(nextGroup_) < limit_; };
                if (!closing_ && !hasRoom()) {
                    ++waitingForRoom_;
                    room_.wait(lock, [&] { return closing_ || hasRoom(); });
                    --waitingForRoom_;
                }
                if (closing_ || nextGroup_ >= order_.Groups()) return;
                group = nextGroup_++;
            }
            for (size_t k = order_.groupStarts[group]; k < order_.groupStarts[group + 1]; ++k) {
                const size_t task = order_.tasks[k];
                // Once the run stops, the tasks left are passed by: the reporter takes them as none.
                std::optional<Outcome> outcome;
                if (!Stopping() && !closing_) outcome = work_.run(worker, task);
                Deliver(task, std::move(outcome));
            }
        }
    }

    size_t FirstTask(size_t group) const { return order_.tasks[order_.groupStarts[group]]; }

    Slot& SlotOf(size_t task) { return slots_[task % slots_.size()]; }

    void Deliver(size_t task, std::optional<Outcome> outcome) {
        std::unique_lock lock(mutex_);
        SlotOf(task).outcome = std::move(outcome);
        SlotOf(task).done = true;
        size_t first = task;
        size_t end = task + 1;
        if (work_.inOrder) {
            // The worker that brings the next task in plan order takes it through inOrder, and
            // every task done after it, so that no worker waits for another. Below limit_ a slot
            // that is done holds that task's outcome.
            first = end = inOrderNext_;
            while (end < limit_ && end < taskCount_ && SlotOf(end).done) {
                if (std::optional<Outcome>& kept = SlotOf(end).outcome) work_.inOrder(end, *kept);
                ++end;
            }
            inOrderNext_ = end;
            lock.unlock();
            // No other thread touches these outcomes until they are through.
            for (size_t i = first; i < end && work_.afterInOrder; ++i) {
                if (std::optional<Outcome>& kept = SlotOf(i).outcome) work_.afterInOrder(i, *kept);
            }
            lock.lock();
        }
        for (size_t i = first; i < end; ++i) SlotOf(i).through = true;
        const bool awaited = awaited_ >= first && awaited_ < end;
        lock.unlock();
        // Only the task that the reporter waits for wakes it, not every task another worker ends.
        if (awaited) through_.notify_one();
    }

    const WorkOrder order_;
    const Work work_;
    const std::atomic<bool>& stop_;
    const bool bounded_;
    const size_t taskCount_;  // the highest task number in the order, plus one
    // The outcomes of the tasks that are done and not yet taken, each in the slot of its number
    // modulo the size.
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable through_;  // the awaited task is through
    std::condition_variable room_;     // a worker may take a task again
    size_t limit_;                     // no task from here on is started until more are taken
    size_t nextGroup_ = 0;
    size_t inOrderNext_ = 0;  // the next task to go through inOrder
    size_t awaited_ = kNone;  // the task the reporter waits for
    size_t waitingForRoom_ = 0;
    std::atomic<bool> closing_{false};   // the pool goes: no further task runs
    std::vector<std::jthread> threads_;  // last: joined before the members they use go
};

}  // namespace dravlin::cli
