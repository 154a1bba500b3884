#pragma once

#include <memory>
#include <string>

#include "engine/json/JsonDocument.h"
#include "engine/math/Size.h"
#include "engine/studio/StudioTimelineData.h"

namespace engine {

// A studio file as read and checked once: its parsed text, design size and timeline. The
// loader keeps these in its cache and builds fresh node trees from them.
struct StudioFile {
    std::string path;  // the full path it was read from
    JsonDocument document;
    Size designSize{680, 1024};
    std::shared_ptr<const StudioTimelineData> timeline;  // never null; empty when the file has none
};

}  // namespace engine
