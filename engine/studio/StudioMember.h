#pragma once

#include <string>

namespace engine {

// A member that a node type of a studio file accepts, with the kind of value it must hold.
// The loader checks every node of a file against these once, when it reads the file, and logs
// each member that is unknown or of the wrong kind.
struct StudioMember {
    enum class Kind {
        String,
        Number,
        Integer,
        Boolean,
        Pair,   // [a, b] of numbers
        Color,  // [r, g, b] of integers 0-255
        NumberOrPair,
        Any,
    };

    std::string name;
    Kind kind = Kind::Any;
};

}  // namespace engine
