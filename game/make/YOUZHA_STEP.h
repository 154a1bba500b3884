#pragma once

// Where the fryer stands.
enum YOUZHA_STEP : int {
    YOUZHA_STEP_IDLE = 1,      // the view is opening, or a ring was just thrown away
    YOUZHA_STEP_FIRE_ON = 2,   // the fire switch must be turned on
    YOUZHA_STEP_PUT_IN = 3,    // the raw ring must be dragged into the oil
    YOUZHA_STEP_FRYING = 4,    // the ring fries; the progress bar runs
    YOUZHA_STEP_DONE = 5,      // the side in the oil is golden (green light)
    YOUZHA_STEP_BURNT = 6,     // the ring is burnt (red light)
    YOUZHA_STEP_FIRE_OFF = 7,  // the ring is in the basket; the fire switch must be turned off
};
