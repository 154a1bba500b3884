/*
 * Turns an app entry into what a promotion slot shows: a spinner while it waits, then a picture
 * stretched over the slot and a name fitted to its width. The functions keep no state of their own
 * and work on the nodes and entries passed in. For names, setName finds the label and hands over
 * to showName, which cuts, measures and sets the text.
 */
#include "game/promo/PromoSlot.h"

#include "game/frame/VexoScreenManager.h"
#include "game/promo/AppNameFit.h"
#include "game/view/VexoNodeFinder.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"

engine::Sprite* PromoSlot::makeSpinner() {
    engine::Sprite* spinner = engine::Sprite::create("yinsizhengcekuang/video_loading.png");
    spinner->setName("app_loading");
    spinner->setScale(0.5f);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, 360)));
    return spinner;
}

engine::Texture* PromoSlot::textureOf(const APP_TYPE& app) {
    if (!app.picture || app.picture->isEmpty())
        return nullptr;
    // Without a graphics device the texture is made from the picture's width and height alone, so
    // addIcon can still scale it.
    if (engine::GraphicsDevice* device = engine::GraphicsDevice::current())
        return device->createTexture(*app.picture, "");
    return engine::Texture::create(app.picture->getWidth(), app.picture->getHeight(), "");
}

// A null picture and an empty one differ here: null adds nothing and returns null, while empty
// still adds an icon.
engine::Sprite* PromoSlot::addIcon(engine::Node* holder, const APP_TYPE& app) {
    if (!holder || !app.picture)
        return nullptr;
    engine::Sprite* icon = nullptr;
    if (engine::Texture* texture = textureOf(app)) {
        icon = engine::Sprite::createWithTexture(texture);
    } else {
        icon = engine::Sprite::create();  // bytes that were no picture: an empty icon
    }
    const engine::Size frame = holder->getContentSize();
    const engine::Size picture = icon->getContentSize();
    icon->setPosition(frame.width / 2, frame.height / 2);
    // Keeps the division off zero. A 512 by 256 picture on a 128 by 128 holder gets the scales
    // 0.25 and 0.5.
    if (picture.width > 0 && picture.height > 0)
        icon->setScale(frame.width / picture.width, frame.height / picture.height);
    holder->addChild(icon, -1);
    return icon;
}

void PromoSlot::setName(engine::Node* slot, const std::string& appName, NameForm form) {
    if (!slot)
        return;
    if (auto* label = VexoNodeFinder::getChild<engine::TextLabel>(slot, "name"))
        showName(label, appName, form, slot);
}

void PromoSlot::showName(engine::TextLabel* label, const std::string& appName, NameForm form,
                         engine::Node* room) {
    if (!label)
        return;
    const std::string text = form == NameForm::Short ? shortName(appName) : appName;
    const bool shortened = text.size() < appName.size();
    engine::TextRasterizer* raster = engine::TextRasterizer::current();
    if (!raster) {
        label->setString(text);
        return;
    }
    float width = label->getDimensions().width;
    if (width <= 0 && room) {
        // The slot's width in the label's own units.
        const VexoScreenManager* screens = VexoScreenManager::getInstance();
        const float labelScale = screens->getScreenNodeScaleX(label);
        // A slot 200 wide at screen scale 0.5 gives a label at screen scale 0.25 a width of 400. A
        // label scale of zero leaves the width as it was.
        if (labelScale > 0)
            width = room->getContentSize().width * screens->getScreenNodeScaleX(room) / labelScale;
    }
    const std::string& font = label->getFontName();
    const AppNameFit::Result fitted =
        AppNameFit::fit(text, shortened, width, label->getFontSize(),
                        [raster, &font](const std::string& s, float size) {
                            return raster->measure(font, size, s);
                        });
    // The size stays on the label, so a later call for the same label fits from this size.
    label->setFontSize(fitted.fontSize);
    label->setString(fitted.text);
}

std::string PromoSlot::shortName(const std::string& name) {
    if (name.size() <= kShortNameBytes)
        return name;
    // The name is longer than the limit here, so name[cut] exists. With one ASCII letter before
    // 3-byte characters, byte 18 is the last of the character that starts at 16, and the cut moves
    // back to 16.
    size_t cut = kShortNameBytes;
    // Back off to the first byte of the character the cut would split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

// Of two apps with the same name the first is found. The pointer goes into `list` and must not be
// kept once the list changes.
const APP_TYPE* PromoSlot::findByName(const std::vector<APP_TYPE>& list, const std::string& name) {
    for (const APP_TYPE& app : list) {
        if (app.app_name == name)
            return &app;
    }
    return nullptr;
}

engine::Vec2 PromoSlot::centreIn(engine::Node* node, engine::Node* space) {
    if (!node)
        return engine::Vec2();
    const engine::Size size = node->getContentSize();
    const engine::Vec2 world =
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return space ? space->convertToNodeSpace(world) : world;
}
