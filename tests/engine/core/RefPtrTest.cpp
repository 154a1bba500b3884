/*
 * Follows the reference count of an object through the autorelease pool and through RefPtr copies,
 * moves and resets, with a probe that reports its own deletion.
 */
#include "engine/core/RefPtr.h"

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"

namespace {

// Counts its deletions in an int owned by the test, which can still be read once the object is
// gone.
class Probe : public engine::Ref {
  public:
    explicit Probe(int* deleted) : deleted_(deleted) {}
    ~Probe() override { ++*deleted_; }

  private:
    int* deleted_;
};

TEST(AutoreleasePool, ReleasesAFreshObjectNobodyHeldAtTheDrain) {
    int deleted = 0;
    auto* p = new Probe(&deleted);
    p->autorelease();
    EXPECT_EQ(deleted, 0);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deleted, 1);
}

TEST(AutoreleasePool, AnObjectRetainedBeforeTheDrainSurvivesIt) {
    int deleted = 0;
    auto* p = new Probe(&deleted);
    p->autorelease();
    engine::RefPtr<Probe> held(p);
    // One reference from creation, which the pool gives up at the drain, and one from held.
    EXPECT_EQ(p->getReferenceCount(), 2u);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    held.reset();
    EXPECT_EQ(deleted, 1);
}

TEST(RefPtr, CopiesAndMovesKeepTheCountRight) {
    int deleted = 0;
    auto a = engine::makeRef<Probe>(&deleted);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    {
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // A move hands the reference over, so b is empty and the count stays at 2.
        engine::RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        c = a;  // self-assignment through another pointer to the same object
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // The copies ended with their block, so this drops the last reference.
    a = nullptr;
    EXPECT_EQ(deleted, 1);
}

}  // namespace
