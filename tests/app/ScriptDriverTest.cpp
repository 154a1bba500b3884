#include <gtest/gtest.h>

#include <memory>

#include "app/donut/ScriptDriver.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineTest.h"

namespace {

using namespace engine;

// Frames without any drawing; screenshots refused.
struct FakeHost : donut::ScriptHost {
    long long frames = 0;
    void runFrames(long long n) override {
        for (long long i = 0; i < n; ++i) {
            Director::getInstance()->step(Director::getInstance()->getAnimationInterval());
            ++frames;
        }
    }
    bool screenshot(const std::string&, std::string* error) override {
        *error = "no pictures here";
        return false;
    }
};

class ScriptDriverTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        target = Node::create();
        target->setName("pad");
        target->setTag(3);
        target->setContentSize(Size(100, 40));
        target->setPosition(200, 300);
        scene->addChild(target);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            log.push_back("began " + point(t->getLocation()) + " @" +
                          std::to_string(director->getTotalFrames()));
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) {
            log.push_back("moved " + point(t->getLocation()));
        };
        l->onTouchEnded = [this](Touch* t, Event*) {
            log.push_back("ended " + point(t->getLocation()) + " @" +
                          std::to_string(director->getTotalFrames()));
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [this](KeyCode c, Event*) {
            log.push_back("key " + std::to_string(int(c)));
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(k, 1);
    }
    static std::string point(const Vec2& p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    Node* target = nullptr;
    std::vector<std::string> log;
    FakeHost host;
};

TEST_F(ScriptDriverTest, TapPressesAndReleasesAtTheCentreOfTheNodeOneFrameApart) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("tap pad#3\n", "t"), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "began 250,320 @0");
    EXPECT_EQ(log[1], "ended 250,320 @1");
}

TEST_F(ScriptDriverTest, DragMovesInEvenStepsOneAFrame) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("drag 0,0 pad 4 # to the pad\n", "t"), 0);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "moved 62,80");
    EXPECT_EQ(log[4], "moved 250,320");
    EXPECT_EQ(log[5], "ended 250,320 @5");
}

TEST_F(ScriptDriverTest, WaitRunsWholeFramesAndBackSendsKeyCodeSix) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("wait 0.5\nback\n", "t"), 0);
    EXPECT_EQ(host.frames, 31);
    EXPECT_EQ(log, std::vector<std::string>{"key 6"});
}

TEST_F(ScriptDriverTest, WaitsAndDragsPastTheirLimitsFailWithoutRunningFrames) {
    const struct {
        const char* line;
        long long frames;  // run by the line
    } cases[] = {
        {"wait 3600\n", 216000},
        {"wait 3600.1\n", 0},
        // More frames than a long long holds: once read as a negative count that ran nothing.
        {"wait 8888888888888888888888\n", 0},
        {"drag 0,0 pad 10000\n", 10002},
        {"drag 0,0 pad 10001\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        host.frames = 0;
        donut::ScriptDriver driver(&host);
        const int status = driver.run(c.line, "t");
        EXPECT_EQ(host.frames, c.frames);
        EXPECT_EQ(status, c.frames == 0 ? 1 : 0);
    }
}

TEST_F(ScriptDriverTest, FailedLinesAreNamedTheRestRunsAndTheStatusIsOne) {
    target->setVisible(false);
    donut::ScriptDriver driver(&host);
    const int status = driver.run(
        "expect pad present\n"
        "expect pad visible\n"
        "tap nothing/here\n"
        "frobnicate\n"
        "shot x.png\n"
        "expect pad hidden\n"
        "quit\n"
        "expect pad absent\n",
        "demo.txt");
    EXPECT_EQ(status, 1);
    ASSERT_EQ(driver.failures().size(), 4u);
    EXPECT_EQ(driver.failures()[0],
              "script demo.txt:2: expect failed: \"pad\" is hidden, not visible");
    EXPECT_NE(driver.failures()[1].find("demo.txt:3:"), std::string::npos);
    EXPECT_NE(driver.failures()[2].find("unknown command"), std::string::npos);
    EXPECT_NE(driver.failures()[3].find("demo.txt:5: shot"), std::string::npos);
}

}  // namespace
