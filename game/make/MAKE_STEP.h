#pragma once

// Where a level of the machine screen stands: which station is active for the donut being made.
enum MAKE_STEP : int {
    MAKE_STEP_ORDER = 1,     // no station active: the order for the next donut is shown
    MAKE_STEP_DOUGH = 2,     // "jiqi1": dough kneading
    MAKE_STEP_MOLD = 3,      // "jiqi2": mold pressing
    MAKE_STEP_FRY = 4,       // "jiqi3": frying
    MAKE_STEP_DECORATE = 5,  // "jiqi4": glazing and toppings
    MAKE_STEP_DONE = 6,      // the current donut is finished
};
