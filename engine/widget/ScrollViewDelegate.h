#pragma once

namespace engine {

class ScrollView;

// Told about a scroll view's movement. Not owned by the scroll view.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (by a finger, by code or during an animated offset).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

}  // namespace engine
