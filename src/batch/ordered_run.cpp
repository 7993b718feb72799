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

// The records between the next one to deliver and the furthest one started, in a ring. The
// worker that puts the next record in order delivers it and every one that follows it ready, so
// no thread has to be woken for a delivery.
class DeliveryWindow {
public:
    DeliveryWindow(std::size_t count, const std::function<void(std::size_t, FileRecord&)>& deliver,
                   const std::function<bool()>& stopped)
        : count_(count), slots_(std::min(count, kAhead)), deliver_(deliver), stopped_(stopped) {}

    // The next item to evaluate, waiting while the window is full; none once every item is taken
    // or the run is to stop.
    std::optional<std::size_t> take() {
        std::unique_lock lock(mutex_);
        if (next_ < count_ && next_ >= delivered_ + slots_.size()) {
            ++waiting_;
            room_.wait(lock, [this] { return next_ < delivered_ + slots_.size(); });
            --waiting_;
        }
        if (next_ >= count_ || (stopped_ && stopped_()))
            return std::nullopt;
        return next_++;
    }

    void put(std::size_t item, FileRecord record) {
        std::unique_lock lock(mutex_);
        slots_[item % slots_.size()] = std::move(record);
        if (delivering_ || item != delivered_)
            return;
        delivering_ = true;
        for (std::optional<FileRecord>* slot = &slots_[delivered_ % slots_.size()]; slot->has_value();
             slot = &slots_[delivered_ % slots_.size()]) {
            FileRecord ready = std::move(**slot);
            slot->reset();
            lock.unlock();
            deliver_(delivered_, ready);  // only this thread changes delivered_ while delivering_
            lock.lock();
            ++delivered_;
            if (waiting_ > 0)
                room_.notify_all();
        }
        delivering_ = false;
    }

private:
    const std::size_t count_;
    std::vector<std::optional<FileRecord>> slots_;
    const std::function<void(std::size_t, FileRecord&)>& deliver_;
    const std::function<bool()>& stopped_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::size_t next_ = 0;
    std::size_t delivered_ = 0;
    bool delivering_ = false;
    int waiting_ = 0;
};

}  // namespace

unsigned RunInOrder(std::size_t count, unsigned workers, const std::function<FileRecord(std::size_t, unsigned)>& evaluate,
                    const std::function<void(std::size_t, FileRecord&)>& deliver, const std::function<bool()>& stopped) {
    if (count == 0)
        return 0;
    DeliveryWindow window(count, deliver, stopped);
    const auto work = [&](unsigned worker) {
        while (const std::optional<std::size_t> item = window.take())
            window.put(*item, evaluate(*item, worker));
    };
    const auto workerCount = static_cast<unsigned>(std::clamp<std::size_t>(workers, 1, count));
    std::vector<std::jthread> others;
    for (unsigned worker = 1; worker < workerCount; ++worker) {
        try {
            others.emplace_back(work, worker);
        } catch (const std::exception&) {  // threads, memory for a stack or a process slot ran short
            break;
        }
    }
    const auto started = static_cast<unsigned>(others.size() + 1);
    work(0);
    return started;
}

}  // namespace emission::batch
