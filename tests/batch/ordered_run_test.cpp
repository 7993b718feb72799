/*
 * Checks RunInOrder, which evaluates items on several workers and hands the records over one at a
 * time in item order. The tests pass lambdas that record what happens: the first evaluates an
 * item, the second receives its record, and an optional third says whether to stop. State touched
 * by the evaluating lambda is atomic since workers run it concurrently; the list of delivered
 * items is a plain vector and relies on deliveries never overlapping.
 */
#include "batch/ordered_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace emission::batch {
namespace {

// The record carries its item number as the message, so a delivery can tell whether it got the
// record of its own item.
FileRecord RecordOf(std::size_t item) {
    FileRecord record;
    record.message = std::to_string(item);
    return record;
}

TEST(RunInOrder, DeliversEveryItemOnceInOrderWhateverOrderTheWorkersFinishIn) {
    for (const unsigned workers : {1u, 2u, 5u}) {
        constexpr std::size_t kItems = 3000;
        std::vector<std::string> delivered;
        std::atomic<int> delivering{0};
        std::vector<std::atomic<bool>> busy(workers);  // a worker's own state is never shared
        RunInOrder(
            kItems, workers,
            [&](std::size_t item, unsigned worker) {
                EXPECT_LT(worker, workers);
                // exchange returns the former flag: true would mean that this worker number is
                // already in use by an evaluation still running.
                EXPECT_FALSE(busy[worker].exchange(true)) << "worker " << worker << " runs twice at once";
                if (item % 97 == 0)  // some items take longer, so later ones finish first
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                busy[worker] = false;
                return RecordOf(item);
            },
            [&](std::size_t item, const FileRecord& record) {
                EXPECT_EQ(++delivering, 1) << "two deliveries at once";
                EXPECT_EQ(record.message, std::to_string(item));
                delivered.push_back(record.message);
                --delivering;
            });
        ASSERT_EQ(delivered.size(), kItems) << workers << " workers";
        for (std::size_t i = 0; i < kItems; ++i)
            ASSERT_EQ(delivered[i], std::to_string(i)) << workers << " workers";
    }
}

TEST(RunInOrder, WorkersStayABoundedDistanceAheadOfTheDelivery) {
    // The first item is slow; the others must not all be evaluated while it holds up the delivery.
    constexpr std::size_t kItems = 20000;
    std::atomic<std::size_t> delivered{0};
    std::atomic<std::size_t> furthestAhead{0};
    RunInOrder(
        kItems, 2,
        [&](std::size_t item, unsigned) {
            if (item == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // The min keeps the unsigned difference from wrapping: item 5 with 2 delivered is 3
            // ahead, with 8 delivered it is 0.
            const std::size_t ahead = item - std::min(item, delivered.load());
            std::size_t seen = furthestAhead.load();
            // Raises the shared maximum without a lock. A failed exchange loads the current
            // maximum into seen, so the loop ends once this value is stored or another worker has
            // stored one at least as large.
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            return RecordOf(item);
        },
        [&](std::size_t, const FileRecord&) { ++delivered; });
    EXPECT_EQ(delivered.load(), kItems);
    EXPECT_LE(furthestAhead.load(), 1024u);
    // Shows that the other worker did run ahead during the wait, without which the upper bound
    // would prove nothing.
    EXPECT_GT(furthestAhead.load(), 0u);
}

TEST(RunInOrder, NothingToRun) {
    bool called = false;
    RunInOrder(0, 2, [&](std::size_t, unsigned) { called = true; return FileRecord{}; },
               [&](std::size_t, const FileRecord&) { called = true; });
    EXPECT_FALSE(called);
}

// Once the run is to stop, no item is begun, and every item begun is delivered: the delivered
// items are 0 to some n - 1.
TEST(RunInOrder, AStopDeliversEveryItemBegunAndBeginsNoOther) {
    for (const unsigned workers : {1u, 3u}) {
        constexpr std::size_t kItems = 5000;
        std::atomic<bool> stop{false};
        std::atomic<std::size_t> begun{0};
        std::vector<std::size_t> delivered;
        RunInOrder(
            kItems, workers,
            [&](std::size_t item, unsigned) {
                ++begun;
                // The stop is requested from inside item 700, which has itself begun and must
                // still be delivered. Items 0 to 700 make at least 701 deliveries, hence the check
                // for more than 700.
                if (item == 700)
                    stop = true;
                return RecordOf(item);
            },
            [&](std::size_t item, const FileRecord&) { delivered.push_back(item); },
            [&] { return stop.load(); });
        EXPECT_EQ(delivered.size(), begun.load());
        EXPECT_GT(delivered.size(), 700u);
        EXPECT_LT(delivered.size(), kItems);
        for (std::size_t i = 0; i < delivered.size(); ++i)
            ASSERT_EQ(delivered[i], i);
    }
}

}  // namespace
}  // namespace emission::batch
