#pragma once

#include <string>

namespace engine {
class Node;
}

// The one place where a tap on a station of the machine makes that station's pop-up: one entry
// per station node ("jiqi1" … "jiqi4"), each creating its view, initialised and in its starting
// state. A station without an entry opens nothing.
class MakeStationViews {
  public:
    MakeStationViews() = delete;

    // A fresh, autoreleased view for the station node `station`, or null.
    static engine::Node* create(const std::string& station);
};
