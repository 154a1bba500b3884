#pragma once

#include <cstdint>

namespace engine {

// Base of every reference-counted engine object. An object starts with a count of one, owned by
// whoever created it; `autorelease()` hands that reference to the frame's autorelease pool, which
// gives it up at the end of the frame unless somebody (usually a parent node) retained it first.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    // Drops one reference; the object is deleted when the count reaches zero.
    void release();
    // Queues one release for the end of the current frame and returns this object.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    uint32_t refCount_ = 1;
};

}  // namespace engine
