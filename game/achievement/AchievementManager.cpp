/*
 * Keeps the player's achievement points and works out from them which ingredients are open. The
 * one stored measure of progress is the points total: rungs reached, the next rung and every lock
 * are recomputed by walking the ladder. Adding points may raise a pending flag, which the sparkle
 * on the new ingredient reads and the opening view then clears, so the sparkle has to be asked for
 * first. Bubbles, sparkles and the opening view go on the shared effect layer, not on the
 * ingredient nodes.
 */
#include "game/achievement/AchievementManager.h"

#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/LoadingBar.h"
#include "game/achievement/AchievementLockView.h"
#include "game/achievement/AchievementOpenView.h"
#include "game/achievement/AchievementPaoPaoView.h"
#include "game/achievement/AchievementTitleView.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoLocalManager.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoNodeFinder.h"

namespace {
AchievementManager* gInstance = nullptr;
// Registers the reset during static initialisation; after a reset the next getInstance builds a
// new manager, and pointers taken earlier are no longer valid.
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "AchievementManager",
                                          [] { AchievementManager::resetInstance(); });
}  // namespace

AchievementManager* AchievementManager::getInstance() {
    if (!gInstance)
        gInstance = new AchievementManager();
    return gInstance;
}

void AchievementManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// Ids must run from 1 in array order, because the lock test compares an id with a count of rungs
// and other methods use that count as an index. The costs add up to 1140 points for the whole
// ladder.
AchievementManager::AchievementManager()
    : ladder_{{1, 40, "xingzhuang", 3}, {2, 50, "jiang", 7},       {3, 60, "jiang", 5},
              {4, 70, "cailiao1", 5},   {5, 80, "cailiao2", 8},    {6, 90, "xingzhuang", 4},
              {7, 100, "jiang", 3},     {8, 110, "jiang", 1},      {9, 120, "cailiao1", 3},
              {10, 130, "cailiao1", 1}, {11, 140, "cailiao2", 10}, {12, 150, "cailiao2", 12}} {}

// Pays for the rungs in order from a copy of the points until one is too dear. With 100 points, 40
// and 50 are paid, the 10 left do not cover 60, and the result is 2.
int AchievementManager::getReachedCount() const {
    int p = points_;
    int reached = 0;
    for (const ACHIEVEMENT_TYPE& rung : ladder_) {
        if (p < rung.num)
            break;
        p -= rung.num;
        ++reached;
    }
    return reached;
}

// Returns 0 once the whole ladder is reached, which callers use as the sign that no rung is left.
int AchievementManager::getNextAchievementID() const {
    const int reached = getReachedCount();
    return reached >= static_cast<int>(ladder_.size()) ? 0 : reached + 1;
}

// This is the cost of the next rung alone, not a running total: 60 with 100 points.
int AchievementManager::getNextAchievementNum() const {
    const int reached = getReachedCount();
    return reached >= static_cast<int>(ladder_.size()) ? 0
                                                       : ladder_[static_cast<size_t>(reached)].num;
}

// Sums the costs of the rungs already reached, so that points minus this is the progress within
// the current rung: with 100 points it gives 90, leaving 10. A finished ladder gives 0, so callers
// must handle that case separately.
int AchievementManager::getAchievementMaxNum() const {
    const int reached = getReachedCount();
    if (reached >= static_cast<int>(ladder_.size()))
        return 0;
    int spent = 0;
    for (int i = 0; i < reached; ++i)
        spent += ladder_[static_cast<size_t>(i)].num;
    return spent;
}

// The pointer refers into the ladder and lasts as long as the manager; null means the ingredient
// is on no rung.
const ACHIEVEMENT_TYPE* AchievementManager::findRung(const std::string& type, int value) const {
    for (const ACHIEVEMENT_TYPE& rung : ladder_) {
        if (rung.type == type && rung.value == value)
            return &rung;
    }
    return nullptr;
}

// An ingredient without a rung counts as open. With two rungs reached, id 2 is open and id 3 is
// locked.
bool AchievementManager::getAchievementNodeIsLock(const std::string& type, int value) const {
    const ACHIEVEMENT_TYPE* rung = findRung(type, value);
    return rung && rung->id > getReachedCount();
}

bool AchievementManager::getAchievementNodeIsLock(const engine::Node* node) const {
    return node && getAchievementNodeIsLock(node->getName(), node->getTag());
}

// The count is taken before and after the change, so crossing several rungs at once raises the
// flag once: going from 30 to 100 points passes rungs 1 and 2, and only rung 2 is celebrated. The
// last two arguments are ignored.
void AchievementManager::addAchievementNum(int points, int, int) {
    const int before = getReachedCount();
    points_ += points;
    if (getReachedCount() > before)
        openPending_ = true;
    if (titleView_)
        titleView_->onShowNum();
    VexoLocalManager::getInstance()->onWriteLocal();
}

namespace {

// The world position of the centre of `node`'s content, whatever its anchor point.
engine::Vec2 worldCentre(const engine::Node* node) {
    // Shifts the position from the anchor point to the middle, in the parent's space. A 100 by 60
    // node at (300, 400) with anchor (0, 0) and scale 1 gives (350, 430).
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    engine::Vec2 at = node->getPosition();
    at.x += (0.5f - anchor.x) * size.width * node->getScaleX();
    at.y += (0.5f - anchor.y) * size.height * node->getScaleY();
    return node->getParent() ? node->getParent()->convertToWorldSpace(at) : at;
}

engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

std::string badgePicture(int id) {
    return "dount/JB/chengjiu_" + std::to_string(id) + ".png";
}

}  // namespace

void AchievementManager::showAchievementNum(engine::Node* ui) const {
    if (!ui)
        return;
    // With 100 points this shows "10/60", a bar at about 17 percent, and badges 2 and 3. With 1140
    // or more it shows "150/150" and badges 11 and 12.
    const int nextId = getNextAchievementID();
    // After the last rung: the last rung shown as completed.
    const int last = static_cast<int>(ladder_.size());
    const int endId = nextId == 0 ? last : nextId;
    const int total = nextId == 0 ? ladder_.back().num : getNextAchievementNum();
    const int progress = nextId == 0 ? total : points_ - getAchievementMaxNum();

    if (auto* num = VexoNodeFinder::findNode<engine::LabelBMFont>(ui, "num"))
        num->setString(std::to_string(progress) + "/" + std::to_string(total));
    if (auto* bar = VexoNodeFinder::findNode<engine::LoadingBar>(ui, "progress")) {
        bar->setPercent(total > 0 ? static_cast<float>(progress) / static_cast<float>(total) * 100
                                  : 100);
    }
    if (auto* start = VexoNodeFinder::findNode<engine::Sprite>(ui, "start")) {
        // Before the first rung is reached there is no earlier badge, so the picture is hidden;
        // visibility is set both ways because the same panel may be refreshed later.
        if (endId > 1) {
            start->setTexture(badgePicture(endId - 1));
            start->setVisible(true);
        } else {
            start->setVisible(false);
        }
    }
    if (auto* end = VexoNodeFinder::findNode<engine::Sprite>(ui, "end"))
        end->setTexture(badgePicture(endId));
}

void AchievementManager::addAchievementNodeLock(engine::Node* node) {
    if (!getAchievementNodeIsLock(node))
        return;
    AchievementLockView* badge = AchievementLockView::create();
    if (!badge)
        return;
    const engine::Size size = node->getContentSize();
    // Measured in the node's own content space, so the badge lands on the middle whatever the
    // anchor point.
    badge->setPosition(size.width / 2, size.height / 2);
    node->addChild(badge);
}

void AchievementManager::onClickAchievementLockNode(engine::Node* node) {
    if (!node)
        return;
    const ACHIEVEMENT_TYPE* rung = findRung(node->getName(), node->getTag());
    if (!rung)
        return;
    AchievementPaoPaoView* bubble = AchievementPaoPaoView::create(rung->id);
    if (!bubble)
        return;
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    // The centre goes through world space because the node and the effect layer have different
    // parents.
    bubble->setPosition(layer->convertToNodeSpace(worldCentre(node)));
    layer->addChild(bubble);
}

void AchievementManager::addAchievementOpenView() {
    if (!openPending_)
        return;
    // Cleared before the view is made, so one crossing leads to at most one attempt to show it.
    openPending_ = false;
    const int reached = getReachedCount();
    if (reached < 1)
        return;
    if (AchievementOpenView* view = AchievementOpenView::create(reached))
        VexoEffectLayer::getInstance()->addChild(view);
}

// Can be called for any ingredient node: it acts only on the one opened by the newest rung, and
// leaves the flag set for addAchievementOpenView.
void AchievementManager::addAchievementOpenAction(engine::Node* node) {
    if (!openPending_ || !node)
        return;
    const int reached = getReachedCount();
    if (reached < 1)
        return;
    // Reached counts from 1 and the array from 0: with two rungs reached this is entry 1, "jiang"
    // with tag 7.
    const ACHIEVEMENT_TYPE& newest = ladder_[static_cast<size_t>(reached - 1)];
    if (node->getName() != newest.type || node->getTag() != newest.value)
        return;
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("jiesuochengjiu.plist");
    if (!sparkle)
        return;
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    sparkle->setPosition(layer->convertToNodeSpace(worldPosition(node)));
    sparkle->setScale(kSparkleScale *
                      VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    // The sparkle removes itself from the layer after the delay; the closing nullptr ends the
    // argument list.
    sparkle->runAction(engine::Sequence::create(engine::DelayTime::create(kSparkleSeconds),
                                                engine::RemoveSelf::create(), nullptr));
    layer->addChild(sparkle);
}
