/*
 * Charges elapsed time to one kind at a time. A stack holds the work now open, and begin, end and
 * take credit the time since the last clock reading to its top entry, then count on from the new
 * reading, so that no stretch is counted twice. The sums, the stack, that reading and the clock
 * sit in one object that a reset replaces whole.
 */
#include "engine/core/CostMeter.h"

#include <cstddef>
#include <vector>

#include "engine/core/MonotonicClock.h"
#include "engine/core/ResetRegistry.h"

namespace engine {

namespace {

struct Meter {
    CostMeter::Sums sums{};
    std::vector<CostMeter::Kind> open;  // innermost last
    int64_t since = 0;                  // when the innermost one's clock last started
    CostMeter::Clock clock = &MonotonicClock::nowNanos;
};

Meter& meter() {
    static Meter m;
    return m;
}

bool valid(CostMeter::Kind kind) {
    return int(kind) >= 0 && int(kind) < CostMeter::kKinds;
}

const ResetRegistry::Entry kReset(ResetStage::Services, "CostMeter", [] { meter() = Meter(); });

}  // namespace

void CostMeter::setClock(Clock clock) {
    meter().clock = clock ? clock : &MonotonicClock::nowNanos;
}

const char* CostMeter::name(Kind kind) {
    static constexpr const char* kNames[kKinds] = {
        "decode", "texture", "target", "readback", "studio", "data", "text", "sound", "purge"};
    return valid(kind) ? kNames[int(kind)] : "?";
}

void CostMeter::add(Kind kind, int64_t nanos) {
    if (valid(kind) && nanos > 0)
        meter().sums[size_t(kind)] += nanos;
}

CostMeter::Sums CostMeter::take() {
    Meter& m = meter();
    if (!m.open.empty()) {
        // Work still open is counted up to now, in this frame.
        const int64_t now = m.clock();
        add(m.open.back(), now - m.since);
        m.since = now;
    }
    Sums out = m.sums;
    m.sums.fill(0);
    return out;
}

void CostMeter::begin(Kind kind) {
    if (!valid(kind))
        return;
    Meter& m = meter();
    const int64_t now = m.clock();
    // The outer kind is paid up to now before the inner one covers it. Studio begun at 100, Decode
    // at 130 and ended at 180, Studio ended at 200: Studio gets 30 + 20, Decode 50.
    if (!m.open.empty())
        add(m.open.back(), now - m.since);
    m.open.push_back(kind);
    m.since = now;
}

void CostMeter::end() {
    Meter& m = meter();
    // A reset empties the stack even while a scope lives, whose end then finds nothing to close.
    if (m.open.empty())
        return;
    const int64_t now = m.clock();
    add(m.open.back(), now - m.since);
    m.open.pop_back();
    m.since = now;
}

// A scope of an invalid kind pushed nothing, so its end must not pop the entry of the scope around
// it.
CostMeter::Scope::Scope(Kind kind) : began_(valid(kind)) {
    if (began_)
        begin(kind);
}

CostMeter::Scope::~Scope() {
    if (began_)
        end();
}

}  // namespace engine
