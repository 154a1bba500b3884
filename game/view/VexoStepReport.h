#pragma once

#include <string>
#include <vector>

// Where a screen or pop-up of the donut machine stands, as it reports it to outside drivers
// (the program's `state` command, tests, an autoplay bot). A view fills one in through
// `VexoBaseView::reportStep`:
// - the machine screen: kind `Machine`, `step` its `MAKE_STEP` value, `donut` its donut number;
// - a station or comparison pop-up: kind `Station`, `step` its own step value, and in `values`
//   whatever else a driver needs to know (the fryer: its look, the turned-over and paused
//   flags).
struct VexoStepReport {
    enum class Kind { None, Machine, Station };

    // One further number of a station; `flag` writes it as true / false.
    struct Value {
        std::string name;
        int value = 0;
        bool flag = false;
    };

    Kind kind = Kind::None;
    int step = 0;
    int donut = 0;
    std::vector<Value> values;
};
