#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects handed over with `Ref::autorelease()`; the frame driver drains the pool at the end of
// every frame, releasing each queued reference once.
class AutoreleasePool {
  public:
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every queued object; objects queued while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
