/*
 * Holds the run state actions share; stopping clears the target but leaves done_ alone.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    started_ = true;
    done_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace engine
