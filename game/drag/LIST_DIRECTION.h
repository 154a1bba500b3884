#pragma once

// Which way an item strip scrolls; an item is dragged out of it across that way.
enum LIST_DIRECTION : int {
    LIST_DIRECTION_VERTICAL = 1,    // scrolls up and down; items leave it sideways
    LIST_DIRECTION_HORIZONTAL = 2,  // scrolls sideways; items leave it up or down
};
