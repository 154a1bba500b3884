// The scene dump: what each node carries, boxes on screen, and valid JSON whatever the names hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/donut/SceneDump.h"
#include "engine/core/RefPtr.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"
#include "engine/widget/LoadingBar.h"
#include "tests/engine/EngineTest.h"

namespace {

using namespace engine;

// Pictures of 40 × 20 pixels for any name.
struct Pictures : TextureProvider {
    // The map holds a reference to each texture, so the raw pointers handed out below stay valid
    // as long as this provider lives.
    std::map<std::string, RefPtr<Texture>> made;
    Texture* getTexture(const std::string& name) override {
        // Indexing inserts a null entry the first time a name is asked for; the check below fills
        // it, and later requests for that name get the same texture.
        RefPtr<Texture>& t = made[name];
        if (!t)
            t = Texture::create(40, 20, name);
        return t.get();
    }
};

// Puts the picture provider in place around each test, so sprites can be created by name without
// image files, and dumps the scene through the real JSON parser.
class SceneDumpTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        director->setTextureProvider(&pictures);
    }
    void TearDown() override {
        // The provider is a member of this fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director->setTextureProvider(nullptr);
        EngineTest::TearDown();
    }
    // The dumped tree, parsed.
    JsonDocument dump(const donut::SceneDumpOptions& options = {}) {
        const std::string text = donut::dumpSceneJson(scene, options);
        JsonDocument doc = JsonDocument::parse(text);
        // A parse failure is reported with the raw text but does not stop the test; the checks on
        // the returned document still run.
        EXPECT_TRUE(doc.ok()) << doc.error() << "\n" << text;
        return doc;
    }
    Pictures pictures;
};

TEST_F(SceneDumpTest, EachNodeCarriesItsFieldsAndItsBoxOnScreen) {
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setTag(7);
    panel->setPosition(100, 50);
    panel->setScale(2);
    // Hiding the panel must not cut it or its child out of the dump: both are looked up below, and
    // the icon's box is still worked out.
    panel->setVisible(false);
    scene->addChild(panel, 3);
    Sprite* icon = Sprite::create("dount/icon.png");
    icon->setName("icon");
    icon->setPosition(10, 10);  // centred there: 40 × 20 scaled twice
    icon->setOpacity(254);
    panel->addChild(icon, -2);

    const JsonDocument doc = dump();
    const JsonValue root = doc.root();
    EXPECT_EQ(root["class"].asString(), "Scene");
    const JsonValue p = root["children"][0];
    EXPECT_EQ(p["class"].asString(), "Node");
    EXPECT_EQ(p["name"].asString(), "panel");
    EXPECT_EQ(p["tag"].asInt(), 7);
    EXPECT_EQ(p["z"].asInt(), 3);
    EXPECT_FALSE(p["visible"].asBool(true));
    EXPECT_EQ(p["opacity"].asInt(), 255);
    EXPECT_EQ(p["position"][0].asDouble(), 100);
    EXPECT_EQ(p["position"][1].asDouble(), 50);
    // A plain node has no picture key at all, unlike a sprite without a texture, whose key is
    // there with a null value.
    EXPECT_FALSE(p.has("picture"));
    const JsonValue i = p["children"][0];
    EXPECT_EQ(i["class"].asString(), "Sprite");
    // The icon was never given a tag, and -1 is what the dump shows for that.
    EXPECT_EQ(i["tag"].asInt(), -1);
    EXPECT_EQ(i["z"].asInt(), -2);
    EXPECT_EQ(i["opacity"].asInt(), 254);
    EXPECT_EQ(i["picture"].asString(), "dount/icon.png");
    // Its centre (10, 10) in the panel is (120, 70) on screen; 80 × 40 there.
    EXPECT_EQ(i["x"].asDouble(), 80);
    EXPECT_EQ(i["y"].asDouble(), 50);
    EXPECT_EQ(i["w"].asDouble(), 80);
    EXPECT_EQ(i["h"].asDouble(), 40);
    EXPECT_EQ(i["children"].size(), 0u);
}

TEST_F(SceneDumpTest, PicturesTextsAndFills) {
    Sprite* missing = Sprite::create();
    scene->addChild(missing);
    LoadingBar* bar = LoadingBar::create("bar.png", 42.5f);
    scene->addChild(bar);
    // The quotes and the line break have to be escaped in the JSON and come back unchanged after
    // parsing.
    TextLabel* label = TextLabel::create("Policy \"1\"\n", "", 20);
    label->setTextColor(engine::Color4B(12, 34, 56, 255));
    scene->addChild(label);
    LabelBMFont* score = LabelBMFont::create("12/50", "shu.fnt");
    scene->addChild(score);
    RefPtr<Texture> captured(Texture::create(8, 8, ""));
    Sprite* face = Sprite::createWithTexture(captured.get());
    scene->addChild(face);
    Sprite* plain = Sprite::createWithTexture(Texture::create(8, 8, "made/by/hand"));
    scene->addChild(plain);

    donut::SceneDumpOptions options;
    // Names are matched by texture address, so the key must be the very object the face sprite
    // draws.
    options.pictureNames = {{captured.get(), "SaveFace"}};
    const JsonDocument doc = dump(options);
    const JsonValue c = doc.root()["children"];
    // The children are read by index below, in the order they were added.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c[0].has("picture"));
    EXPECT_TRUE(c[0]["picture"].isNull());
    EXPECT_EQ(c[1]["class"].asString(), "LoadingBar");
    EXPECT_EQ(c[1]["picture"].asString(), "bar.png");
    EXPECT_EQ(c[1]["percent"].asDouble(), 42.5);
    EXPECT_EQ(c[2]["text"].asString(), "Policy \"1\"\n");
    // Only red, green and blue are written; the alpha given to the label is left out.
    ASSERT_EQ(c[2]["color"].size(), 3u);
    EXPECT_EQ(c[2]["color"][0].asInt(), 12);
    EXPECT_EQ(c[2]["color"][1].asInt(), 34);
    EXPECT_EQ(c[2]["color"][2].asInt(), 56);
    EXPECT_EQ(c[3]["text"].asString(), "12/50");
    EXPECT_EQ(c[4]["picture"].asString(), "SaveFace");
    EXPECT_EQ(c[5]["picture"].asString(), "made/by/hand");
    EXPECT_FALSE(c[2].has("picture"));
    EXPECT_FALSE(c[1].has("text"));
}

TEST_F(SceneDumpTest, AnyBytesInNamesAndTextsStillGiveValidJson) {
    // The first name needs its explicit length, as a string built from the bare literal would end
    // at the zero byte.
    const std::string names[] = {
        std::string("a\0b", 3), "\xff\xfe",      "caf\xc3\xa9", "\xe2\x82",
        "\xed\xa0\x80",         "tab\there\x01", "\\\"",        "\xf4\x90\x80\x80"};
    for (const std::string& name : names) {
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n);
    }
    const JsonDocument doc = dump();
    const JsonValue c = doc.root()["children"];
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0]["name"].asString(), std::string("a\0b", 3));
    // Each byte that is not part of valid UTF-8 becomes its own U+FFFD (ef bf bd), so two bad
    // bytes give two of them.
    EXPECT_EQ(c[1]["name"].asString(), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(c[2]["name"].asString(), "caf\xc3\xa9");
    // A three-byte sequence cut off after two bytes is also replaced byte by byte, not as one
    // unit.
    EXPECT_EQ(c[3]["name"].asString(), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(c[4]["name"].asString(), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");  // a surrogate
    EXPECT_EQ(c[5]["name"].asString(), "tab\there\x01");
    EXPECT_EQ(c[6]["name"].asString(), "\\\"");
    EXPECT_EQ(c[7]["name"].asString(),
              "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");  // past U+10FFFF
}

TEST_F(SceneDumpTest, InlineIsOneLineAndFileFormIsOneNodeALine) {
    Node* a = Node::create();
    a->addChild(Node::create());
    scene->addChild(a);
    // One-line output has to be asked for; the default options used further down give the form
    // with line breaks.
    donut::SceneDumpOptions inlineForm;
    inlineForm.pretty = false;
    const std::string one = donut::dumpSceneJson(scene, inlineForm);
    EXPECT_EQ(one.find('\n'), std::string::npos);
    const std::string pretty = donut::dumpSceneJson(scene);
    // Three nodes are dumped: the scene, its child and its grandchild. The count is exact, so
    // spreading a node's fields over several lines would push it past 4.
    EXPECT_EQ(std::count(pretty.begin(), pretty.end(), '\n'), 4) << pretty;
    EXPECT_NE(pretty.find("\n    {\"class\": \"Node\""), std::string::npos) << pretty;
    // Parsing and writing both forms again removes the layout, so this compares content only.
    EXPECT_EQ(JsonDocument::parse(one).root().dump(), JsonDocument::parse(pretty).root().dump());
    // Without a scene the result is still a valid JSON value, not empty text.
    EXPECT_EQ(donut::dumpSceneJson(nullptr), "null");
}

}  // namespace
