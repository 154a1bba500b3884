#pragma once

// How a view pops a child view in and out.
enum ADD_UI_TYPE : int {
    ADD_UI_WHOLE = 1,     // the child's UI node grows from 0 / shrinks to 0
    ADD_UI_CHILDREN = 2,  // each child of the child's UI node grows / shrinks in turn
};
