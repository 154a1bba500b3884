#pragma once

// Where the decoration station stands.
enum JIANGZHI_STEP : int {
    JIANGZHI_STEP_START = 1,     // the view is opening; the ring has not arrived
    JIANGZHI_STEP_GLAZE = 2,     // glaze panel shown; the ring must be dropped on a pot
    JIANGZHI_STEP_TOPPING1 = 3,  // a drizzle ("cailiao1") must be dragged onto the ring
    JIANGZHI_STEP_TOPPING2 = 4,  // sprinkles ("cailiao2") must be dragged onto the ring
    JIANGZHI_STEP_FINISH = 5,    // the ring must be dragged onto the board
};
