#pragma once

// When a tool bar lets a drag start.
enum TOOL_DROP_TYPE : int {
    TOOL_DROP_TOUCH = 1,  // as soon as a tool is touched
    TOOL_DROP_PULL = 2,   // after the finger has pulled the tool 60 design units off the bar
};
