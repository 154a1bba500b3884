#pragma once

namespace engine {

// Key codes of the keyboard listener. The device back key (Escape on a desktop) is 6.
enum class KeyCode : int {
    Unknown = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
};

}  // namespace engine
