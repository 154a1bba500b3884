#pragma once

// Which strip the packaging screen shows; also the icon style of its items.
enum DRESS_UP_LIST : int {
    DRESS_UP_LIST_HEZI = 1,    // the twelve gift boxes
    DRESS_UP_LIST_CAIDAI = 2,  // the twelve ribbons
};
