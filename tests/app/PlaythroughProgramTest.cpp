// The whole game from start to finish in one run, by touches only through the program's script
// driver (tools/scripts/machine-*.script, pack.script, show-*.script) on its headless platform at
// 1080 x 1920: the model selection, a level of two donuts to an order, the packaging screen (a
// box dragged out of the strip, both donuts into its slots, the lid shut, a ribbon, next), the
// show (untied, opened, the mouth button, every bite target eaten in time), "again", a turn lost
// on purpose, back to the model selection and a second level to an order, packed and eaten too.
// Along the way the runner reads the state dump, finds nodes and looks at the packed picture and
// the eaten copy pixel by pixel. The packaging and show screenshots of the first level are left
// in build/screenshots/playthrough/, those of the second in build/screenshots/playthrough/level-2/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementTitleView.h"
#include "game/frame/VexoMainLayer.h"
#include "game/pack/ShowGirlView.h"
#include "game/pack/ShowView.h"
#include "game/pack/VexoEatManager.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoNodeFinder.h"
#include "tests/app/support/LevelRun.h"

namespace {

using levelrun::Donut;

namespace fs = std::filesystem;

class Playthrough : public levelrun::LevelRunTest {
  protected:
    int scene() { return state().json().value("scene", -1); }
    nlohmann::json achievement() { return state().json()["achievement"]; }
    static ShowView* show() {
        return dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
    }
    // The progress the machine's achievement title shows: points past the last rung reached,
    // out of the next rung's cost.
    static std::string title() {
        AchievementTitleView* view = AchievementManager::getInstance()->getAchievementTitleView();
        auto* label = dynamic_cast<engine::LabelBMFont*>(
            view ? VexoNodeFinder::getChild(view->getUINode(), "num") : nullptr);
        return label ? label->getString() : "(no title)";
    }

    // A level of two donuts to the orders the card draws, from the model selection to the
    // machine's next button; the second donut, when `wrongSecond`, with another open shape and no
    // sprinkles. 10 points for each category that agrees: ring, glaze, drizzle, sprinkles.
    void makeLevel(bool wrongSecond, int pointsBefore) {
        play("machine-order.script");
        EXPECT_EQ(scene(), 5);
        first_ = makeDonut(ordered(), "machine-fry.script", true);
        EXPECT_EQ(points(), pointsBefore + 40);
        Donut want = ordered();
        if (wrongSecond) {
            want.shape = want.shape == 1 ? 2 : 1;
            want.sprinkles = 0;
        }
        second_ = makeDonut(want, "machine-fry.script", true);
        EXPECT_EQ(points(), pointsBefore + 40 + (wrongSecond ? 20 : 40));
        EXPECT_EQ(savedPoints(), points());
        EXPECT_EQ(achievement().value("points", -1), points());
        expectLevelEnd(first_, second_);
    }

    // The packed picture holds both donuts and nothing else: two opaque shapes side by side, the
    // left one coloured as the first captured donut, the right one as the second.
    void expectPackedPicture() {
        ASSERT_NE(data()->getSaveFace(), nullptr);
        engine::RefPtr<engine::Image> face(data()->getSaveFace()->newImage());
        ASSERT_NE(face.get(), nullptr);
        face->saveToFile("pack-captured.png");
        const auto runs = levelrun::opaqueColumnRuns(*face);
        ASSERT_EQ(runs.size(), 2u) << "two donuts side by side";
        engine::RenderTexture* donuts[] = {data()->getSaveTianTianQuan1(),
                                           data()->getSaveTianTianQuan2()};
        std::array<double, 3> own[2];
        for (size_t k = 0; k < 2; ++k) {
            ASSERT_NE(donuts[k], nullptr);
            engine::RefPtr<engine::Image> made(donuts[k]->newImage());
            own[k] = levelrun::meanColour(*made);
        }
        auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        };
        for (size_t k = 0; k < 2; ++k) {
            const auto part = levelrun::columns(*face, runs[k].first, runs[k].second);
            const auto boxed = levelrun::meanColour(*part);
            EXPECT_LT(distance(boxed, own[k]), 4.0) << "slot " << k + 1;
            EXPECT_LE(distance(boxed, own[k]), distance(boxed, own[1 - k])) << "slot " << k + 1;
        }
    }

    void pack(int box, int ribbon) {
        play("pack.script", {{"BOX", std::to_string(box)}, {"RIBBON", std::to_string(ribbon)}});
        const nlohmann::json now = state().json();
        EXPECT_EQ(now.value("scene", -1), 7);
        EXPECT_EQ(now["data"].value("DressHeZi", -1), box);
        EXPECT_EQ(now["data"].value("DressCaiDai", -1), ribbon);
        EXPECT_EQ(now["data"].value("SaveFace", false), true);
        EXPECT_EQ(now["popups"], nlohmann::json::array({"CaiNiXiHuanView"}));
        expectPackedPicture();
    }

    // The eaten copy shows as much as the packed picture: 0 when it is whole.
    static long missingAlpha() {
        VexoEatManager* eat = VexoEatManager::getInstance();
        engine::RefPtr<engine::Image> whole(data()->getSaveFace()->newImage());
        if (!eat->getImage() || !whole || eat->getImage()->getDataSize() != whole->getDataSize())
            return -1;
        long missing = 0;
        for (size_t i = 3; i < whole->getDataSize(); i += 4)
            missing += whole->getData()[i] - eat->getImage()->getData()[i];
        return missing;
    }
    static int targetsLeft() {
        int left = 0;
        for (const auto& target : node("**/root/flag")->getChildren())
            left += target->getOpacity() == ShowView::kTargetLeft;
        return left;
    }
    bool played(const std::string& sound) const {
        const auto& calls = audio_.calls();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(sound) != std::string::npos;
        });
    }
    static bool confetti() {
        for (const auto& child : VexoEffectLayer::getInstance()->getChildren()) {
            auto* particle = dynamic_cast<engine::ParticleSystem*>(child.get());
            if (particle && particle->getFile().find("sanhua1.plist") != std::string::npos)
                return true;
        }
        return false;
    }

    // Untied, opened, the mouth button, and every bite target eaten before the clock runs out.
    void eatEverything() {
        play("show-open.script");
        ASSERT_NE(show(), nullptr);
        EXPECT_EQ(missingAlpha(), 0);
        ASSERT_EQ(find("**/root/flag/*").json().size(), 4u) << "the script bites four targets";
        audio_.clear();
        play("show-eat.script");
        EXPECT_EQ(targetsLeft(), 0);
        EXPECT_GT(missingAlpha(), 0);
        EXPECT_EQ(show()->getGirl()->getMood(), GIRL_HAPPY);
        EXPECT_TRUE(confetti());
        EXPECT_TRUE(played("hecai.mp3"));
        EXPECT_TRUE(played("gaoxing.mp3"));
        EXPECT_LT(show()->getTicks(), ShowView::kLastTick);
    }

    Donut first_, second_;
};

TEST_F(Playthrough, TwoLevelsFromTheModelSelectionThroughPackagingAndShowByTouchesOnly) {
    const fs::path screenshots = fs::path(DONUT_SCREENSHOTS) / "playthrough";
    const fs::path machineShots = shots_;
    start(2);
    play("machine-front.script");
    EXPECT_EQ(scene(), 4);

    {
        SCOPED_TRACE("level 1: both donuts as ordered");
        makeLevel(false, 0);
        // 80 points: the first rung (40) reached, 40 of the second's 50.
        EXPECT_EQ(achievement().value("rung", -1), 1);
        EXPECT_EQ(title(), "40/50");
        shootInto(screenshots);
        pack(2, 3);
        eatEverything();

        play("show-again.script");
        EXPECT_EQ(missingAlpha(), 0) << "the whole picture is back";
        EXPECT_EQ(targetsLeft(), 4);
        EXPECT_EQ(show()->getGirl()->getMood(), GIRL_CRAVING);
        EXPECT_FALSE(show()->getEnded());

        audio_.clear();
        play("show-lose.script");
        EXPECT_EQ(show()->getGirl()->getMood(), GIRL_CRYING);
        EXPECT_TRUE(played("shengqi.mp3"));
        EXPECT_EQ(targetsLeft(), 3);
        EXPECT_EQ(show()->getTicks(), ShowView::kLastTick);

        play("show-back.script");
        EXPECT_EQ(scene(), 4);
        EXPECT_EQ(VexoEatManager::getInstance()->getImage(), nullptr) << "the show let go";
    }
    {
        SCOPED_TRACE("level 2: the second donut of another shape and without sprinkles");
        shootInto(machineShots);
        makeLevel(true, 80);
        // 140 points: two rungs (40 + 50) reached, 50 of the third's 60.
        EXPECT_EQ(achievement().value("rung", -1), 2);
        EXPECT_EQ(title(), "50/60");
        shootInto(screenshots / "level-2");
        pack(4, 1);
        eatEverything();
        play("show-back.script");
        EXPECT_EQ(scene(), 4);
    }
    // Every effect heard on the way was decoded ahead before its first play.
    EXPECT_EQ(audio_.playedUnprepared(), std::vector<std::string>{});
}

}  // namespace
