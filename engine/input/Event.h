#pragma once

namespace engine {

// What a listener's handler is told about besides the touch or key itself.
class Event {
  public:
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };

    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }

  private:
    Type type_;
};

}  // namespace engine
