#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vec2.h"

// Where a tool of a tool bar belongs, remembered when the bar enters the stage.
struct TOOLPOSITION {
    std::string name;       // the group's node name followed directly by the tool's
    int32_t tag = 0;        // the tool's tag
    engine::Vec2 position;  // in its group's space
    float rotation = 0;     // degrees
};
