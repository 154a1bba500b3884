/*
 * Loads a studio file, scales its root node against a design size and places it in the window.
 * Both loaders hand their scale functions to fit, which calls the one the scale rule needs and
 * then works out the position from the resulting size. The order matters, because the alignment
 * uses the scale just set. The action variant adds the file's timeline, tagged so that it can be
 * told from other actions on the node.
 */
#include "game/view/VexoReaderManager.h"

#include "engine/action/Action.h"
#include "engine/frame/Director.h"
#include "engine/scene/Node.h"
#include "engine/studio/StudioLoader.h"
#include "game/frame/VexoScreenManager.h"

namespace {

// Scales `node` by `scale` and places it by `align`, with the given scale functions.
template <typename Big, typename Small, typename FullX, typename FullY>
void fit(engine::Node* node, int align, int scale, float w, float h, Big big, Small small,
         FullX fullX, FullY fullY) {
    // SCALE_NONE and unknown values reach the default case and keep the scale the node was loaded
    // with.
    switch (scale) {
        case SCALE_BIG:
            node->setScale(big());
            break;
        case SCALE_SMALL:
            node->setScale(small());
            break;
        case SCALE_FULL:
            node->setScaleX(fullX());
            node->setScaleY(fullY());
            break;
        // The width ratio goes to both axes, so the picture keeps its proportions and its height
        // may fall short of the window or run past it.
        case SCALE_FULL_X:
            node->setScale(fullX());
            break;
        case SCALE_FULL_Y:
            node->setScale(fullY());
            break;
        default:
            break;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The size is read back from the node, so a scale stored in the file counts too. A 680 × 1024
    // design at scale 0.5 measures 340 × 512; centred in a 540 × 960 window it lands at (100,
    // 224).
    const float sw = node->getScaleX() * w;
    const float sh = node->getScaleY() * h;
    node->setPosition(0, 0);
    const float W = win.width, H = win.height;
    switch (align) {
        case ALIGN_CENTER:
            // For a canvas larger than the window the difference is negative, and the overhang is
            // split equally between both sides.
            node->setPosition((W - sw) / 2, (H - sh) / 2);
            break;
        case ALIGN_LEFT_TOP:
            node->setPosition(0, H - sh);
            break;
        case ALIGN_LEFT_CENTER:
            node->setPosition(0, (H - sh) / 2);
            break;
        case ALIGN_CENTER_TOP:
            node->setPosition((W - sw) / 2, H - sh);
            break;
        case ALIGN_RIGHT_BOTTOM:
            node->setPosition(W - sw, 0);
            break;
        case ALIGN_RIGHT_TOP:
            node->setPosition(W - sw, H - sh);
            break;
        case ALIGN_RIGHT_CENTER:
            node->setPosition(W - sw, (H - sh) / 2);
            break;
        case ALIGN_CENTER_BOTTOM:
            node->setPosition((W - sw) / 2, 0);
            break;
        default:  // none, left-bottom and anything else: the origin
            break;
    }
}

}  // namespace

engine::Node* VexoReaderManager::getNodeFromStudio(const std::string& file, int align, int scale,
                                                   float w, float h) {
    engine::Node* node = engine::StudioLoader::load(file);
    const VexoScreenManager* s = VexoScreenManager::getInstance();
    // The lambdas hold references to w, h and s. That is enough because fit calls them before it
    // returns and does not keep them.
    fit(
        node, align, scale, w, h, [&] { return s->getScreenBigScale(w, h); },
        [&] { return s->getScreenSmallScale(w, h); }, [&] { return s->getScreenFullScaleX(w); },
        [&] { return s->getScreenFullScaleY(h); });
    return node;
}

engine::Node* VexoReaderManager::getNodeFromStudio680_1024(const std::string& file, int align,
                                                           int scale) {
    engine::Node* node = engine::StudioLoader::load(file);
    const VexoScreenManager* s = VexoScreenManager::getInstance();
    fit(
        node, align, scale, 680, 1024, [&] { return s->getScreenBigScale680_1024(); },
        [&] { return s->getScreenSmallScale680_1024(); },
        [&] { return s->getScreenFullScaleX680_1024(); },
        [&] { return s->getScreenFullScaleY680_1024(); });
    return node;
}

engine::Node* VexoReaderManager::getActionNodeFromStudio(const std::string& file, int align,
                                                         int scale, bool loop) {
    // This passes 680 × 1024 to the general loader, so the scale comes from the functions that
    // take w and h, not from the 680_1024 ones.
    engine::Node* node = getNodeFromStudio(file, align, scale, 680, 1024);
    node->runAction(getActionFromStudio(file, loop));
    return node;
}

engine::Action* VexoReaderManager::getActionFromStudio(const std::string& file, bool loop) {
    engine::Action* timeline = engine::StudioLoader::createTimeline(file, loop);
    timeline->setTag(kTimelineTag);
    return timeline;
}
