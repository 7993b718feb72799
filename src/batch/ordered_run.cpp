#include "batch/ordered_run.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace emission::batch {

namespace {

constexpr std::size_t kAhead = 1024;  // items a worker may run ahead of the delivery

// The records between the next one to deliver and the furthest one started, in a ring.
class DeliveryWindow {
public:
    DeliveryWindow(std::size_t count) : count_(count), slots_(std::min(count, kAhead)) {}

    // The next item to evaluate, waiting while the window is full; none once every item is taken.
    std::optional<std::size_t> take() {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return next_ >= count_ || next_ < delivered_ + slots_.size(); });
        if (next_ >= count_)
            return std::nullopt;
        return next_++;
    }

    void put(std::size_t item, FileRecord record) {
        const std::lock_guard lock(mutex_);
        slots_[item % slots_.size()] = std::move(record);
        if (item == delivered_)
            ready_.notify_one();
    }

    // The record of the next item in order, waiting until it is there.
    FileRecord next() {
        std::unique_lock lock(mutex_);
        std::optional<FileRecord>& slot = slots_[delivered_ % slots_.size()];
        ready_.wait(lock, [&slot] { return slot.has_value(); });
        FileRecord record = std::move(*slot);
        slot.reset();
        ++delivered_;
        room_.notify_all();
        return record;
    }

private:
    const std::size_t count_;
    std::vector<std::optional<FileRecord>> slots_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable ready_;
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
};

}  // namespace

void RunInOrder(std::size_t count, unsigned workers, const std::function<FileRecord(std::size_t)>& evaluate,
                const std::function<void(std::size_t, const FileRecord&)>& deliver) {
    if (count == 0)
        return;
    DeliveryWindow window(count);
    std::vector<std::jthread> threads;
    const std::size_t threadCount = std::clamp<std::size_t>(workers, 1, count);
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([&] {
            while (const std::optional<std::size_t> item = window.take())
                window.put(*item, evaluate(*item));
        });
    for (std::size_t item = 0; item < count; ++item)
        deliver(item, window.next());
}

}  // namespace emission::batch
