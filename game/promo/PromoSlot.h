#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "game/promo/APP_TYPE.h"

namespace engine {
class Node;
class Sprite;
class TextLabel;
class Texture;
}  // namespace engine

// What the promotion views share: the spinner of a slot that waits for its picture, the icon
// picture on a slot, the slot's name label, and finding a list entry by its name.
class PromoSlot {
  public:
    PromoSlot() = delete;

    // Action tags of the polling loops (app wall, exit dialog, guess-you-like, add-more).
    static constexpr int kAppViewPollTag = 1200;
    static constexpr int kTuiChuPollTag = 1201;
    static constexpr int kCaiNiXiHuanPollTag = 1202;
    static constexpr int kAddMorePollTag = 1203;
    // Longest label text, in bytes, of a "short name".
    static constexpr size_t kShortNameBytes = 18;

    // The loading spinner "app_loading": scale 0.5, turning 360° every 8 s, forever.
    static engine::Sprite* makeSpinner();
    // The tint of a spinner on a white panel (the white picture would not show there).
    static constexpr engine::Color3B kSpinnerOnWhite{150, 80, 105};
    // A texture of the app's picture (null when it has none or it is empty).
    static engine::Texture* textureOf(const APP_TYPE& app);
    // A sprite of the app's picture added to `holder` at depth -1, centred and stretched on each
    // axis to fill the holder's content size. Null when the app has no picture.
    static engine::Sprite* addIcon(engine::Node* holder, const APP_TYPE& app);
    // Which text of an app's name a label shows: the whole name, or its short name.
    enum class NameForm { Whole, Short };
    // Shows the app's name on the slot's "name" label, fitted into the slot (showName).
    static void setName(engine::Node* slot, const std::string& appName,
                        NameForm form = NameForm::Whole);
    // Shows the app's name (whole or its short name) on `label`, fitted (AppNameFit) into the
    // label's own text width when the art gives it one, else into the width of `room` (the
    // slot), from the label's present font size. A short name that cut the name ends with an
    // ellipsis. Without a font backend the text is set unfitted.
    static void showName(engine::TextLabel* label, const std::string& appName, NameForm form,
                         engine::Node* room);
    // `name` cut to its first 18 bytes when longer, never inside a UTF-8 character.
    static std::string shortName(const std::string& name);
    // The first entry of `list` named `name`, or null.
    static const APP_TYPE* findByName(const std::vector<APP_TYPE>& list, const std::string& name);
    // The point at the centre of `node`, in the space of `space` (window pixels when null).
    static engine::Vec2 centreIn(engine::Node* node, engine::Node* space);
};
