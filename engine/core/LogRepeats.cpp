/*
 * Each watched text has one entry in a hash map, and repeats leave as count lines through the
 * caller's `emit`. `admit` first lets `expire` close the windows that are over, then counts the
 * text or opens a window for it. `expire` and `flush` gather pointers to entries, sort them and
 * emit. `nextEnd_` must never be later than the earliest window end, or `expire` returns too soon.
 */
#include "engine/core/LogRepeats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace engine {

std::string LogRepeats::countLine(const std::string& text, size_t repeats, double seconds) {
    char tail[96];
    // A whole window says its length; one cut short says how long it ran, if at all.
    const double shown = std::round(std::min(seconds, kWindowSeconds) * 10) / 10;
    // Rounded to tenths: 3.14 s shows as 3.1, while 0.04 s becomes 0 and leaves the time out.
    if (shown > 0)
        std::snprintf(tail, sizeof tail, " \u2026 %zu more in the last %g s", repeats, shown);
    else
        std::snprintf(tail, sizeof tail, " \u2026 %zu more", repeats);
    return text + tail;
}

bool LogRepeats::admit(double now, LogLevel level, const std::string& text, const Emit& emit) {
    // Must precede the lookup: a text seen once at 0 and again at 10 is forgotten here, so it is
    // written anew, not counted.
    expire(now, emit);
    auto found = watched_.find(text);
    if (found != watched_.end()) {
        ++found->second.repeats;
        return false;
    }
    if (watched_.size() >= kMaxTracked)
        flush(now, emit);
    Watch watch;
    watch.start = now;
    watch.level = level;
    if (watched_.empty() || now + kWindowSeconds < nextEnd_)
        nextEnd_ = now + kWindowSeconds;
    watched_.emplace(text, watch);
    return true;
}

void LogRepeats::expire(double now, const Emit& emit) {
    if (watched_.empty() || now < nextEnd_)
        return;
    // Erasing other entries from an unordered_map leaves these pointers valid.
    std::vector<std::pair<const std::string*, Watch*>> ended;
    double next = std::numeric_limits<double>::infinity();
    for (auto it = watched_.begin(); it != watched_.end();) {
        Watch& watch = it->second;
        if (now < watch.start + kWindowSeconds) {
            next = std::min(next, watch.start + kWindowSeconds);
            ++it;
        } else if (watch.repeats == 0) {
            it = watched_.erase(it);
        } else {
            ended.emplace_back(&it->first, &watch);
            ++it;
        }
    }
    inOrder(&ended);
    for (auto& [text, watch] : ended) {
        emit(watch->level, countLine(*text, watch->repeats, kWindowSeconds));
        // Still repeating: the next window counts on without writing the text again.
        watch->start = now;
        watch->repeats = 0;
        // Counted from `now`, so a jump from 0 to 35 gives one count line and a next end of 45.
        next = std::min(next, now + kWindowSeconds);
    }
    nextEnd_ = next;
}

void LogRepeats::flush(double now, const Emit& emit) {
    std::vector<std::pair<const std::string*, Watch*>> counted;
    for (auto& [text, watch] : watched_) {
        if (watch.repeats > 0)
            counted.emplace_back(&text, &watch);
    }
    inOrder(&counted);
    for (const auto& [text, watch] : counted)
        emit(watch->level, countLine(*text, watch->repeats, now - watch->start));
    clear();
}

void LogRepeats::inOrder(std::vector<std::pair<const std::string*, Watch*>>* lines) {
    std::sort(lines->begin(), lines->end(), [](const auto& a, const auto& b) {
        // Equal starts fall back to the text, because the map's own order is unspecified.
        return a.second->start != b.second->start ? a.second->start < b.second->start
                                                  : *a.first < *b.first;
    });
}

void LogRepeats::clear() {
    watched_.clear();
    nextEnd_ = 0;
}

}  // namespace engine
