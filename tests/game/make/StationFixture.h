#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "game/make/MakeStepTable.h"
#include "tests/game/make/MakeFixture.h"

// The machine screen moved on to one station, its pop-up opened by a tap on the station as the
// player does, and fingers driven through the event dispatcher.
class StationTest : public MakeTest {
  protected:
    // The machine of `model` (1 free, 2 to an order, whose card is past) at `step`, the station
    // tapped and its pop-up in (the pop-in is over).
    template <typename View>
    View* openStation(int model, MAKE_STEP step) {
        machine = enterMachine(model);
        advance(model == 2 ? kPastOrder : 0.5);
        machine->changeStep(step);
        tapNode(child(machine->getUINode(), MakeStepTable::stationName(step)));
        advance(0.6);
        return popUp<View>();
    }
    // The machine's pop-up of class View, or null.
    template <typename View>
    View* popUp() const {
        if (!machine)
            return nullptr;
        for (const auto& c : machine->getChildren()) {
            if (auto* v = dynamic_cast<View*>(c.get()))
                return v;
        }
        return nullptr;
    }
    static engine::Node* part(VexoBaseView* view, const std::string& name) {
        return view ? child(view->getUINode(), name) : nullptr;
    }

    // A finger: down, moves and up at window points, each followed by one frame.
    void down(const engine::Vec2& at) {
        touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
        frame();
    }
    void move(const engine::Vec2& at) {
        touch(engine::InputEvent::Type::TouchMove, at.x, at.y);
        frame();
    }
    void up(const engine::Vec2& at) {
        touch(engine::InputEvent::Type::TouchUp, at.x, at.y);
        frame();
    }
    // Down at `from`, `steps` moves to `to`, and no release.
    void hold(const engine::Vec2& from, const engine::Vec2& to, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 10) {
        hold(from, to, steps);
        up(to);
    }
    void drag(engine::Node* from, engine::Node* to) { drag(centreOf(from), centreOf(to)); }
    void tapOn(engine::Node* node) {
        down(centreOf(node));
        up(centreOf(node));
    }

    MakeView* machine = nullptr;
};
