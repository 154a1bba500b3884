#include "engine/frame/PacedRelease.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/CostMeter.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"

namespace engine {

namespace {

constexpr const char* kHookKey = "engine.pacedRelease";

struct Item {
    RefPtr<Ref> ref;
    std::shared_ptr<const void> shared;
    size_t bytes = 0;         // what it still counts
    uintptr_t pagesFrom = 0;  // its whole pages not handed back yet: [pagesFrom, pagesEnd)
    uintptr_t pagesEnd = 0;
    bool pagesGiven = false;  // [pagesFrom, pagesEnd) is with the page worker
};

// The thread that hands a block's pages back to the system (about 0.1 ms a megabyte of page
// freeing, which the frame loop used to pay a megabyte a frame). It is given one range at a
// time, of a block nothing but the queue holds, which stays in the queue, untouched, until the
// thread is done with it. It touches nothing but the range and its own state.
class PageWorker {
  public:
    ~PageWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    // Starts the thread if it is not running (when the first block is given, so that a thread
    // start does not fall into the frame that hands its pages over).
    void start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    void give(uintptr_t from, uintptr_t end) {
        start();
        std::lock_guard<std::mutex> lock(mutex_);
        from_ = from;
        end_ = end;
        busy_ = true;
        wake_.notify_all();
    }
    bool busy() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return busy_;
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !busy_; });
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || (busy_ && from_ < end_); });
            if (stopping_)
                return;
            const uintptr_t from = from_, end = end_;
            lock.unlock();
            ::madvise(reinterpret_cast<void*>(from), size_t(end - from), MADV_DONTNEED);
            lock.lock();
            from_ = end_ = 0;
            busy_ = false;
            done_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread thread_;
    uintptr_t from_ = 0, end_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
};

PageWorker& pageWorker() {
    static PageWorker worker;
    return worker;
}

struct Queue {
    std::deque<Item> items;
    size_t bytes = 0;
};

Queue& queue() {
    static Queue value;
    return value;
}

uintptr_t pageBytes() {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? uintptr_t(page) : 4096;
}

void push(Item item) {
    item.bytes = std::max(item.bytes, PacedRelease::kLeastBytes);
    queue().bytes += item.bytes;
    queue().items.push_back(std::move(item));
    Director::getInstance()->addFrameHook(kHookKey, [](float) { PacedRelease::step(); });
}

void popFront() {
    Queue& q = queue();
    q.bytes -= std::min(q.bytes, q.items.front().bytes);
    // Let go of once the queue is consistent again: a destructor may add to it.
    const Item last = std::move(q.items.front());
    q.items.pop_front();
}

}  // namespace

void PacedRelease::add(Ref* held, size_t bytes) {
    if (!held)
        return;
    Item item;
    item.ref = held;
    item.bytes = bytes;
    push(std::move(item));
}

void PacedRelease::add(std::shared_ptr<const void> held, size_t bytes) {
    if (!held)
        return;
    Item item;
    item.shared = std::move(held);
    item.bytes = bytes;
    push(std::move(item));
}

void PacedRelease::addPages(Ref* held, void* data, size_t bytes) {
    if (!held)
        return;
    Item item;
    item.ref = held;
    item.bytes = bytes;
    const uintptr_t page = pageBytes();
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    item.pagesFrom = data ? (at + page - 1) / page * page : 0;
    item.pagesEnd = data ? (at + bytes) / page * page : 0;
    if (item.pagesEnd < item.pagesFrom)
        item.pagesEnd = item.pagesFrom;
    if (item.pagesFrom < item.pagesEnd)
        pageWorker().start();
    push(std::move(item));
}

size_t PacedRelease::pending() {
    return queue().items.size();
}

size_t PacedRelease::pendingBytes() {
    return queue().bytes;
}

size_t PacedRelease::step(size_t budget) {
    Queue& q = queue();
    size_t spent = 0;
    if (!q.items.empty()) {
        CostMeter::Scope cost(CostMeter::Kind::Purge);
        while (!q.items.empty() && (spent == 0 || spent < budget)) {
            Item& item = q.items.front();
            if (item.pagesGiven) {
                // Its pages are being handed back: it waits for a later frame.
                if (pageWorker().busy())
                    break;
                const size_t back = size_t(item.pagesEnd - item.pagesFrom);
                item.bytes -= std::min(item.bytes, back);
                q.bytes -= std::min(q.bytes, back);
                item.pagesFrom = item.pagesEnd;
                item.pagesGiven = false;
            } else if (item.pagesFrom < item.pagesEnd && item.ref->getReferenceCount() == 1) {
                // Pages are handed back only while nothing else holds the block, off the frame
                // loop; the block is let go of once they are back.
                pageWorker().give(item.pagesFrom, item.pagesEnd);
                item.pagesGiven = true;
                break;
            }
            // One that does not fit in what is left waits for the next frame, unless it is the
            // frame's first.
            if (spent > 0 && spent + item.bytes > budget)
                break;
            spent += item.bytes;
            popFront();
        }
    }
    if (q.items.empty())
        Director::getInstance()->removeFrameHook(kHookKey);
    return spent;
}

void PacedRelease::waitForPages() {
    pageWorker().wait();
}

void PacedRelease::finishAll() {
    Queue& q = queue();
    // A block whose pages are being handed back is not freed under the page worker.
    pageWorker().wait();
    while (!q.items.empty())
        popFront();
    q.bytes = 0;
    Director::getInstance()->removeFrameHook(kHookKey);
}

namespace {
// A fresh process has nothing waiting to be let go of.
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "PacedRelease",
                                  [] { PacedRelease::finishAll(); });
}  // namespace

}  // namespace engine
