#include "cli/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/engine_workers.h"

namespace dravlin::cli {
namespace {

// Later tasks end first, so that the pool must put their outcomes in order: whatever the workers,
// the outcomes come in plan order, each group's tasks run one after another on one worker, the
// in-order step sees every task in plan order, and with a bound no more outcomes wait than it allows.
TEST(OrderedPool, OutcomesComeInPlanOrderWhateverOrderTheTasksEnd) {
    constexpr size_t kTasks = 60;
    WorkOrder groups;  // groups of three, the last tasks first
    for (size_t group = kTasks / 3; group-- > 0;) {
        groups.groupStarts.push_back(groups.tasks.size());
        for (size_t i = 0; i < 3; ++i) groups.tasks.push_back(group * 3 + i);
    }
    groups.groupStarts.push_back(groups.tasks.size());
    const struct {
        const char* name;
        WorkOrder order;
        size_t workers;
        std::optional<size_t> ahead;
        bool inOrder;
    } cases[] = {
        {"on the calling thread", WorkOrder::InPlanOrder(kTasks), 0, 8, true},
        {"one worker", WorkOrder::InPlanOrder(kTasks), 1, 8, true},
        {"eight workers, at most eight ahead", WorkOrder::InPlanOrder(kTasks), 8, 8, true},
        {"four workers, at most three ahead", WorkOrder::InPlanOrder(kTasks), 4, 3, true},
        {"groups, no bound", groups, 4, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<size_t> waiting{0};  // outcomes made and not yet taken
        std::atomic<size_t> mostWaiting{0};
        std::mutex mutex;
        std::vector<size_t> workerOf(kTasks, SIZE_MAX);
        std::vector<size_t> ranAt(kTasks);  // the order in which tasks ran
        size_t ran = 0;
        std::vector<size_t> inOrder;
        std::vector<size_t> after;
        OrderedPool<size_t>::Work work;
        work.run = [&](size_t worker, size_t task) {
            std::this_thread::sleep_for(std::chrono::microseconds(50 * (kTasks - task)));
            const size_t now = ++waiting;
            for (size_t most = mostWaiting; now > most && !mostWaiting.compare_exchange_weak(most, now);) {
            }
            std::lock_guard lock(mutex);
            workerOf[task] = worker;
            ranAt[task] = ran++;
            return task * task;
        };
        if (c.inOrder) {
            work.inOrder = [&](size_t task, size_t&) { inOrder.push_back(task); };
            work.afterInOrder = [&](size_t task, size_t& outcome) {
                std::lock_guard lock(mutex);
                after.push_back(task);
                outcome += 1;
            };
        }
        const std::atomic<bool> stop{false};
        OrderedPool<size_t> pool(c.order, c.workers, c.ahead, work, stop);
        EXPECT_EQ(pool.Workers(), c.workers);
        for (size_t task = 0; task < kTasks; ++task) {
            const std::optional<size_t> outcome = pool.Take(task);
            ASSERT_TRUE(outcome.has_value()) << task;
            EXPECT_EQ(*outcome, task * task + (c.inOrder ? 1 : 0)) << task;
            --waiting;
        }
        // One more at most: a task may end between a Take and the count going down.
        if (c.ahead && c.workers > 0) {
            EXPECT_LE(mostWaiting.load(), *c.ahead + 1);
        }
        if (c.inOrder) {
            std::vector<size_t> all(kTasks);
            for (size_t i = 0; i < kTasks; ++i) all[i] = i;
            EXPECT_EQ(inOrder, all);
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, all);
        } else {
            for (size_t group = 0; group < c.order.Groups(); ++group) {
                const size_t first = c.order.tasks[c.order.groupStarts[group]];
                for (size_t i = first; i < first + 3; ++i) {
                    EXPECT_EQ(workerOf[i], workerOf[first]) << i;
                    if (i > first) {
                        EXPECT_GT(ranAt[i], ranAt[i - 1]) << i;
                    }
                }
            }
        }
    }
}

// Once stop is set no further task starts: the tasks left come as none, and with a bound none
// beyond it was started before.
TEST(OrderedPool, NoTaskStartsOnceTheRunStops) {
    constexpr size_t kTasks = 40;
    constexpr size_t kStopper = 5;
    constexpr size_t kAhead = 8;
    for (const size_t workers : {0, 4}) {
        SCOPED_TRACE(workers);
        std::atomic<bool> stop{false};
        std::vector<std::atomic<bool>> started(kTasks);
        OrderedPool<size_t>::Work work;
        work.run = [&](size_t, size_t task) {
            started[task] = true;
            if (task == kStopper) stop = true;
            return task;
        };
        OrderedPool<size_t> pool(WorkOrder::InPlanOrder(kTasks), workers, kAhead, work, stop);
        for (size_t task = 0; task < kTasks; ++task) {
            const std::optional<size_t> outcome = pool.Take(task);
            EXPECT_EQ(outcome.has_value(), started[task].load()) << task;
            if (task <= kStopper) {
                EXPECT_TRUE(outcome.has_value()) << task;
            }
            // Task 5 had not been taken when it stopped the run, so no later task was allowed to start.
            if (task > kStopper + kAhead || (workers == 0 && task > kStopper)) {
                EXPECT_FALSE(outcome.has_value()) << task;
            }
        }
    }
}

// The owner of a run's engines and workers that goes while its workers still run their tasks
// (a run that stopped at once): each task ends on an engine that is still there.
TEST(EngineWorkers, EndTheEnginesOnlyOnceTheirWorkersAreThrough) {
    std::vector<int> readyAtTheEnd(4, -1);
    std::atomic<size_t> started{0};
    {
        EngineWorkers<int> crew;
        ASSERT_TRUE(crew.StartEngines(readyAtTheEnd.size(), EnginesWanted::kEvery));
        OrderedPool<int>::Work work;
        work.run = [&](size_t worker, size_t task) {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            readyAtTheEnd[task] = crew.Engine(worker).IsReady() ? 1 : 0;
            return 0;
        };
        crew.StartWorkers(WorkOrder::InPlanOrder(readyAtTheEnd.size()), readyAtTheEnd.size(), std::nullopt,
                          std::move(work));
        while (started < readyAtTheEnd.size()) std::this_thread::yield();
    }
    EXPECT_EQ(readyAtTheEnd, std::vector<int>(readyAtTheEnd.size(), 1));
}

}  // namespace
}  // namespace dravlin::cli
