/*
 * Factories and effects of the simplest actions. Apart from the delay each has duration 0, so
 * ActionInterval::step calls update once with t = 1 and returns the whole dt.
 */
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Hide.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Show.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Leaves the new object to the autorelease pool, so a caller that wants to keep it must retain it.
template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::update(float) {
    if (!fn_)
        return;
    RefPtr<Node> keep(target_);
    // The function may drop the last other reference to this action; without this one, fn_ could
    // be destroyed while it runs.
    RefPtr<CallFunc> self(this);
    fn_();
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}
void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::update(float) {
    if (!target_)
        return;
    // Leaving the parent may release the node's last other reference, so it is held until the call
    // returns.
    RefPtr<Node> keep(target_);
    target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
