#include "engine/frame/PacedRelease.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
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
};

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

// Hands back up to `budget` bytes (whole pages, at least one) of the item's pages; returns the
// bytes handed back.
size_t handPages(Item& item, size_t budget) {
    const uintptr_t page = pageBytes();
    const uintptr_t piece =
        std::min(item.pagesEnd - item.pagesFrom, std::max(page, uintptr_t(budget) / page * page));
    ::madvise(reinterpret_cast<void*>(item.pagesFrom), size_t(piece), MADV_DONTNEED);
    item.pagesFrom += piece;
    return size_t(piece);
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
            // Pages are handed back only while nothing else holds the block.
            if (item.pagesFrom < item.pagesEnd && item.ref->getReferenceCount() == 1) {
                const size_t piece = handPages(item, budget - std::min(budget, spent));
                spent += piece;
                q.bytes -= std::min(q.bytes, piece);
                item.bytes -= std::min(item.bytes, piece);
                if (item.pagesFrom >= item.pagesEnd)
                    popFront();
                continue;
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

void PacedRelease::finishAll() {
    Queue& q = queue();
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
