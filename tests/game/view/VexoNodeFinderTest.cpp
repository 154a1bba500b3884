// Lookups of studio nodes by name: a miss is one warning naming the file and the node.
#include "game/view/VexoNodeFinder.h"

#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "tests/engine/LogCapture.h"
#include "tests/game/GameTest.h"
#include "tests/support/TempFolder.h"

namespace {

class VexoNodeFinderTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The tree has two levels: "bg" and "start" are children of the root, and "close" and
        // "title" lie below "bg". That separates a child lookup from a deep one. Only "title" is a
        // sprite.
        assets.write("panel.csb", R"({"format": "donut-studio", "version": 1, "root": {
            "name": "root", "children": [
              {"name": "bg", "children": [{"name": "close"}, {"name": "title", "type": "sprite"}]},
              {"name": "start"}]}})");
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        // Loaded files are cached by the studio loader, so the cache is emptied before loading and
        // again in TearDown. Otherwise a panel.csb of another test could be served here, or this
        // one elsewhere.
        engine::StudioLoader::clearCache();
        panel = engine::StudioLoader::load("panel.csb");
        bg = panel->getChildByName("bg");
        // The reference holds the whole tree, so the plain pointers panel and bg stay valid while
        // it does.
        root = panel;
    }
    void TearDown() override {
        engine::StudioLoader::clearCache();
        GameTest::TearDown();
    }

    testsupport::TempFolder assets;
    engine::RefPtr<engine::Node> root;  // kept across a reset
    engine::Node* panel = nullptr;
    engine::Node* bg = nullptr;
};

TEST_F(VexoNodeFinderTest, FoundNodesAreQuietAndMissesNameTheFileOnce) {
    enginetest::LogCapture log;
    // getChild looks one level down and findNode searches the whole tree below, which is why only
    // the latter reaches "close" from the panel.
    EXPECT_EQ(VexoNodeFinder::getChild(panel, "bg"), bg);
    EXPECT_EQ(VexoNodeFinder::findNode(panel, "close"), bg->getChildByName("close"));
    EXPECT_TRUE(log.lines.empty());

    // A child lookup looks at children only; the file is the one of the nearest loaded ancestor.
    EXPECT_EQ(VexoNodeFinder::getChild(panel, "close"), nullptr);
    EXPECT_EQ(VexoNodeFinder::getChild(bg, "close"), bg->getChildByName("close"));
    EXPECT_EQ(VexoNodeFinder::getChild(bg, "sure"), nullptr);
    EXPECT_EQ(VexoNodeFinder::findNode(panel, "sure"), nullptr);  // the same line: not again
    EXPECT_EQ(VexoNodeFinder::findNode(bg, "start"), nullptr);    // a sibling is not below
    // Four misses gave three lines. "sure" was missed once from bg and once from the panel, but
    // both make the same text, and a text is written once.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"panel.csb: no node close", "panel.csb: no node sure",
                                        "panel.csb: no node start"}));

    // A fresh process writes the lines again.
    GameReset::resetAll();
    // The reset forgets which lines were written, so the same miss is reported again. The log
    // still holds the first one, which makes the count two.
    VexoNodeFinder::getChild(bg, "sure");
    EXPECT_EQ(log.count("panel.csb: no node sure"), 2u);
}

TEST_F(VexoNodeFinderTest, ANodeOfAnotherClassIsAMissToo) {
    enginetest::LogCapture log;
    engine::Node* title = bg->getChildByName("title");
    EXPECT_EQ(VexoNodeFinder::getChild<engine::Sprite>(bg, "title"), title);
    EXPECT_EQ(VexoNodeFinder::findNode<engine::Sprite>(panel, "title"), title);
    EXPECT_TRUE(log.lines.empty());
    // "close" exists but is a plain Node, so the typed lookup gives null and the line tells the
    // class found. A name that is absent, as in the next lookup, gets the ordinary line even when
    // a class was asked for.
    EXPECT_EQ(VexoNodeFinder::findNode<engine::Sprite>(panel, "close"), nullptr);
    EXPECT_EQ(VexoNodeFinder::getChild<engine::Sprite>(panel, "none"), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"panel.csb: node close is a Node",
                                                   "panel.csb: no node none"}));
}

TEST_F(VexoNodeFinderTest, NullParentsAreQuietAndTreesNoFileMadeAreNamedByClass) {
    enginetest::LogCapture log;
    // Lookups can be chained without a null check: the inner miss writes its line and gives null,
    // and the outer one gives null for a null parent without a second line.
    EXPECT_EQ(VexoNodeFinder::getChild(VexoNodeFinder::getChild(panel, "di"), "agree"), nullptr);
    EXPECT_EQ(VexoNodeFinder::findNode(nullptr, "agree"), nullptr);
    // This sprite was created directly, so there is no loaded ancestor to take a file name from,
    // and the line begins with its class name.
    engine::Sprite* loose = engine::Sprite::create();
    EXPECT_EQ(VexoNodeFinder::getChild(loose, "icon"), nullptr);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"panel.csb: no node di", "Sprite: no node icon"}));
}

}  // namespace
