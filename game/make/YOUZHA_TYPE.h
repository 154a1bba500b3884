#pragma once

// How the ring in the fryer looks, in the oil and while it is dragged.
enum YOUZHA_TYPE : int {
    YOUZHA_TYPE_RAW = 1,    // raw dough (a fresh ring, or the underside just turned up)
    YOUZHA_TYPE_FRIED = 2,  // golden
    YOUZHA_TYPE_BURNT = 3,  // burnt
};
