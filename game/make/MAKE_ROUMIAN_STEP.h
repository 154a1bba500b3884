#pragma once

// Where the dough station stands.
enum MAKE_ROUMIAN_STEP : int {
    ROUMIAN_STEP_START = 1,   // the view is opening; nothing can be done
    ROUMIAN_STEP_FLOUR = 2,   // tray page 1: flour
    ROUMIAN_STEP_MILK = 3,    // tray page 2: milk
    ROUMIAN_STEP_OTHERS = 4,  // tray page 3: egg, butter, sugar (and chocolate)
    ROUMIAN_STEP_SWITCH = 5,  // the bowl is complete; the mixer's switch must be swiped
    ROUMIAN_STEP_KNEAD = 6,   // kneading with the handle
    ROUMIAN_STEP_GATE = 7,    // the dough is ready; the gate must be tapped
    ROUMIAN_STEP_DONE = 8,    // the dough ball is out; the view closes
};
