/*
 * Keeps fault lines up to the limit and counts the rest: 167 faults give 20 lines and then "147
 * more faults".
 */
#include "engine/studio/StudioFaults.h"

#include "engine/core/Log.h"

namespace engine {

void StudioFaults::add(std::string text) {
    if (lines_.size() < kMaxLines)
        lines_.push_back(std::move(text));
    else
        ++more_;
}

void StudioFaults::report() {
    for (const std::string& line : lines_)
        ENGINE_LOG_WARN("studio \"%s\": %s", file_.c_str(), line.c_str());
    if (more_ > 0)
        ENGINE_LOG_WARN("studio \"%s\": %zu more faults", file_.c_str(), more_);
    // Emptied so that the destructor's report does not log them again.
    lines_.clear();
    more_ = 0;
}

}  // namespace engine
