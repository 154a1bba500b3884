#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// An allocator that leaves the elements a vector grows by as they come (default-initialised):
// bytes about to be written whole (a picture decoded, or read back from a render target) need
// not be cleared first. Clearing a window-sized picture (8 MB) touches every page of it at once;
// left as they come, the pages are touched by whatever writes them, when it writes them.
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace engine
