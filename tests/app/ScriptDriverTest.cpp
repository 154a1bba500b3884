/*
 * Drives the script driver against a small live scene and a fake host, then checks what came out:
 * touches and keys logged by real listeners, frames counted by the host, replies, failure lists
 * and written files. Commands reach the driver as a whole script, as one split line, or as an
 * interactive run between two file descriptors. The fixture's host and log last for a whole test,
 * so counts add up over several runs in it. The later tests put a small pipe in place of the reply
 * file, so that the driver has to wait for room through the host's idle call.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/donut/ScriptDriver.h"
#include "app/donut/ScriptLimits.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/json/JsonDocument.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;

// Frames without any drawing; screenshots refused; the game stops after `stopAfter` frames.
struct FakeHost : donut::ScriptHost {
    long long frames = 0;
    long long stopAfter = -1;
    // The stop is tested before each frame, so a long request is cut short in the middle: with
    // stopAfter = 5, a request for 60 frames steps the director five times and returns.
    void runFrames(long long n) override {
        for (long long i = 0; i < n && !stopped(); ++i) {
            Director::getInstance()->step(Director::getInstance()->getAnimationInterval());
            ++frames;
        }
    }
    bool screenshot(std::vector<uint8_t>*, std::string* error) override {
        *error = "no pictures here";
        return false;
    }
    std::string stateJson() override { return "{\"frame\": " + std::to_string(frames) + "}"; }
    bool stopped() const override {
        // A negative limit switches its test off, which is the default for both. Either limit
        // alone is enough to stop the game.
        return (stopAfter >= 0 && frames >= stopAfter) ||
               (stopAfterIdles >= 0 && idles >= stopAfterIdles);
    }
    void idle() override {
        // Counted before the hook runs, so the hook sees the current wait included: 1 on the first
        // call. A limit on idles is likewise reached as soon as that wait returns.
        ++idles;
        if (onIdle)
            onIdle();
    }
    long long idles = 0;
    long long stopAfterIdles = -1;
    std::function<void()> onIdle;
};

class ScriptDriverTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the lines below use its scene and director.
        EngineTest::SetUp();
        target = Node::create();
        target->setName("pad");
        target->setTag(3);
        // With the position as the lower left corner, the node spans 200 to 300 by 300 to 340. Its
        // centre is (200 + 100 / 2, 300 + 40 / 2) = (250, 320), the point the tap and drag tests
        // expect.
        target->setContentSize(Size(100, 40));
        target->setPosition(200, 300);
        scene->addChild(target);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            // Presses and releases carry the director's frame count after the "@". Moves keep
            // theirs in moveFrames instead, so their log text is the point alone.
            log.push_back("began " + point(t->getLocation()) + " @" +
                          std::to_string(director->getTotalFrames()));
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) {
            log.push_back("moved " + point(t->getLocation()));
            moveFrames.push_back(director->getTotalFrames());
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
    // The casts cut off the fraction, so a point at 62.5,80 is logged as "62,80".
    static std::string point(const Vec2& p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    donut::ScriptReply run(const std::string& line) {
        // A new driver for each line means that no failure or other driver state carries over to
        // the next call. The host is shared, so its frames do carry over.
        donut::ScriptDriver driver(&host);
        return driver.execute(donut::splitScriptLine(line));
    }
    // Feeds `input` to an interactive run (through a file, which never fills up the way a
    // pipe would); its reply lines.
    std::vector<std::string> interact(const std::string& input) {
        FILE* in = std::tmpfile();
        FILE* out = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        // The driver reads through the descriptor and not through the FILE, so the buffered text
        // must be flushed to the file and the offset put back to its start before the run.
        std::fflush(in);
        std::rewind(in);
        donut::ScriptDriver driver(&host);
        EXPECT_EQ(driver.runInteractive(::fileno(in), ::fileno(out)), 0);
        std::string text;
        char buffer[4096];
        ::lseek(::fileno(out), 0, SEEK_SET);
        // Replies were written through the same descriptor, which left its offset at the end.
        // Without the seek back to 0 this loop would read nothing.
        for (ssize_t n; (n = ::read(::fileno(out), buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        std::fclose(in);
        std::fclose(out);
        std::vector<std::string> lines;
        // Only text closed by a newline becomes a line. An unfinished tail would be dropped here,
        // which is why the check below wants the output to end in a newline.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(text.substr(start, end - start));
        EXPECT_TRUE(text.empty() || text.back() == '\n') << text;
        return lines;
    }
    Node* target = nullptr;
    std::vector<std::string> log;
    std::vector<uint64_t> moveFrames;  // the frame of each move
    FakeHost host;
};

TEST_F(ScriptDriverTest, TapPressesAndReleasesAtTheCentreOfTheNodeOneFrameApart) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("tap pad#3\ntap 10,20\n", "t"), 0);
    // A tap takes two frames, one after the press and one after the release: the first is pressed
    // at 0 and released at 1, so the second starts at 2.
    EXPECT_EQ(log, (std::vector<std::string>{"began 250,320 @0", "ended 250,320 @1",
                                             "began 10,20 @2", "ended 10,20 @3"}));
}

TEST_F(ScriptDriverTest, DragMovesInEvenStepsOneAFrame) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("drag 0,0 pad 4 # to the pad\n", "t"), 0);
    // One press, four moves and one release. Each move covers a quarter of the way to 250,320, so
    // the first lands on 62.5,80. The "#" after a space starts a comment, while the one in "pad#3"
    // belongs to a tag.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "moved 62,80");
    EXPECT_EQ(log[4], "moved 250,320");
    EXPECT_EQ(log[5], "ended 250,320 @5");
}

TEST_F(ScriptDriverTest, DragWithoutStepsMakesTwentyMovesOneAFrame) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("drag 0,0 200,400\n", "t"), 0);
    ASSERT_EQ(log.size(), 22u);
    EXPECT_EQ(log.front(), "began 0,0 @0");
    for (size_t k = 1; k <= 20; ++k) {
        SCOPED_TRACE(k);
        // The twenty default steps over 200,400 are 10,20 each. Move k falls on frame k, as the
        // press takes frame 0, and the release follows on frame 21.
        EXPECT_EQ(log[k], "moved " + std::to_string(10 * k) + "," + std::to_string(20 * k));
        EXPECT_EQ(moveFrames[k - 1], k);
    }
    EXPECT_EQ(log.back(), "ended 200,400 @21");
}

TEST_F(ScriptDriverTest, WaitAndFramesRunWholeFramesAndBackSendsKeyCodeSix) {
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(driver.run("wait 0.5\nback\nframes 7\nframes 0\n", "t"), 0);
    // The wait and the back key account for 31 frames together, "frames 7" for seven more and
    // "frames 0" for none.
    EXPECT_EQ(host.frames, 31 + 7);
    EXPECT_EQ(log, std::vector<std::string>{"key 6"});
}

TEST_F(ScriptDriverTest, FailedLinesAreNamedTheRestRunsAndTheStatusIsOne) {
    // A hidden node is still present, so the script's first line passes while the second fails.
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
    EXPECT_EQ(driver.failures()[1], "script demo.txt:3: tap: no node at \"nothing/here\"");
    EXPECT_NE(driver.failures()[2].find("unknown command"), std::string::npos);
    EXPECT_EQ(driver.failures()[3], "script demo.txt:5: shot: no pictures here");
}

TEST_F(ScriptDriverTest, ANodeAtOpacityZeroIsNotVisible) {
    target->setOpacity(0);
    // An empty error stands for success here, and a failure would show its text in the test
    // output.
    EXPECT_EQ(run("expect pad hidden").error, "");
    target->setOpacity(1);  // an empty-looking drop target is still there to see and hit
    EXPECT_TRUE(run("expect pad visible").ok);
}

TEST_F(ScriptDriverTest, BadNumbersAndArgumentsAreRefusedWithoutRunningAFrame) {
    struct Case {
        const char* line;
        const char* error;  // a part of the reply's error
    };
    // Among the cases are numbers too large for their type: 1e39 is beyond a float, 1e999 beyond a
    // double. The tag 4294967295 is 2^32 - 1, which would turn into -1 if it were wrapped to 32
    // bits, and -1 is a tag that can be asked for. The frame limit matches the longest wait at 60
    // frames a second: 3600 × 60 = 216000.
    const Case cases[] = {
        {"wait 1e18", "wait: S must be a number from 0 to 3600"},
        {"wait 3600.5", "from 0 to 3600"},
        {"wait -1", "from 0 to 3600"},
        {"wait nan", "from 0 to 3600"},
        {"wait inf", "from 0 to 3600"},
        {"wait 2s", "from 0 to 3600"},
        {"wait", "usage: wait S"},
        {"frames 1.5", "frames: N must be a whole number from 0 to 216000"},
        {"frames 216001", "from 0 to 216000"},
        {"frames 99999999999999999999", "from 0 to 216000"},
        {"down 1e39,1e39", "down: X,Y must lie within 100000 pixels of the origin"},
        {"tap 0,-100001", "within 100000 pixels"},
        {"move 1e999,0", "within 100000 pixels"},
        {"up nan,0", "within 100000 pixels"},
        {"tap *#4294967295", "bad tag in \"*#4294967295\""},
        {"tap pad#-2147483649", "bad tag"},
        {"up a//b", "empty name"},
        {"tap pad pad", "usage: tap P"},
        {"drag 0,0 1,1 0", "drag: STEPS must be a whole number from 1 to 10000"},
        {"drag 0,0 1,1 10001", "from 1 to 10000"},
        {"drag 0,0 1,1 3x", "from 1 to 10000"},
        {"drag 0,0", "usage: drag A B [STEPS]"},
        {"drag 0,0 nowhere", "drag: no node at \"nowhere\""},
        {"find a#x", "find: bad tag"},
        {"find", "usage: find PATH"},
        {"expect pad", "usage: expect PATH"},
        {"expect pad shown", "usage: expect PATH"},
        {"dump", "usage: dump -|FILE"},
        {"state", "usage: state -|FILE"},
        {"back now", "usage: back"},
        {"quit now", "usage: quit"},
        {"frobnicate 3", "unknown command \"frobnicate\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const donut::ScriptReply reply = run(c.line);
        EXPECT_FALSE(reply.ok);
        EXPECT_FALSE(reply.quit);
        EXPECT_NE(reply.error.find(c.error), std::string::npos) << reply.error;
    }
    // Checked after all cases, so one stray frame or touch in any of them fails the test. A drag
    // to an unknown node, for example, must be refused before its press is sent.
    EXPECT_EQ(host.frames, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptDriverTest, TheLimitsThemselvesAreAccepted) {
    // This node never gets a tag and is still found as "far#-1" below.
    Node* far = Node::create();
    far->setName("far");
    scene->addChild(far);
    // The two find lines use the ends of the 32-bit range. They match no node, which is a valid
    // answer for find.
    const char* lines[] = {"wait 0",     "frames 0",          "down 100000,-100000", "up -1e5,1e5",
                           "tap far#-1", "find *#2147483647", "find *#-2147483648"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // The second run is evaluated only when the first one failed, to put its error in the
        // message.
        EXPECT_TRUE(run(line).ok) << run(line).error;
    }
}

TEST_F(ScriptDriverTest, FindListsEveryMatchWithItsBoxAndWhetherItCanBeSeen) {
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setPosition(10, 20);
    panel->setScale(2);
    scene->addChild(panel);
    Node* unnamed = Node::create();
    unnamed->setTag(4);
    unnamed->setContentSize(Size(5, 6));
    unnamed->setPosition(1, 2);
    panel->addChild(unnamed);
    Node* pad = Node::create();
    pad->setName("pad");
    pad->setContentSize(Size(8, 8));
    unnamed->addChild(pad);
    // Only the panel is made transparent. The inner pad keeps its own opacity, so its report has
    // to take its ancestors into account.
    panel->setOpacity(0);

    const donut::ScriptReply reply = run("find **/pad");
    ASSERT_TRUE(reply.ok) << reply.error;
    const JsonDocument doc = JsonDocument::parse(reply.json);
    ASSERT_TRUE(doc.ok()) << reply.json;
    ASSERT_EQ(doc.root().size(), 2u) << reply.json;
    const JsonValue first = doc.root()[0];
    EXPECT_EQ(first["path"].asString(), "pad#3");
    EXPECT_EQ(first["x"].asDouble(), 200);
    EXPECT_EQ(first["y"].asDouble(), 300);
    EXPECT_EQ(first["w"].asDouble(), 100);
    EXPECT_EQ(first["h"].asDouble(), 40);
    EXPECT_TRUE(first["visible"].asBool(false));
    const JsonValue second = doc.root()[1];
    EXPECT_EQ(second["path"].asString(), "panel/*#4/pad");
    // Scaled twice by the panel: (10 + 2 × 1, 20 + 2 × 2), 16 × 16.
    EXPECT_EQ(second["x"].asDouble(), 12);
    EXPECT_EQ(second["y"].asDouble(), 24);
    EXPECT_EQ(second["w"].asDouble(), 16);
    EXPECT_EQ(second["h"].asDouble(), 16);
    EXPECT_FALSE(second["visible"].asBool(true));  // its panel is at opacity 0

    const donut::ScriptReply none = run("find nothing");
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.json, "[]");
}

TEST_F(ScriptDriverTest, DumpAndStateAnswerInlineOrWriteTheirFile) {
    testsupport::TempFolder dir;
    const donut::ScriptReply tree = run("dump -");
    ASSERT_TRUE(tree.ok);
    // An inline answer must fit on one line, because an interactive run replies with one line a
    // command.
    EXPECT_EQ(tree.json.find('\n'), std::string::npos);
    const JsonDocument doc = JsonDocument::parse(tree.json);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.root()["children"][0]["name"].asString(), "pad");

    host.frames = 12;
    EXPECT_EQ(run("state -").json, "{\"frame\": 12}");
    ASSERT_TRUE(run("state " + dir.file("state.json")).ok);
    ASSERT_TRUE(run("dump " + dir.file("scene.json")).ok);
    std::string text;
    ASSERT_TRUE(FileUtils::readFile(dir.file("state.json"), &text));
    // The file gets a closing newline that the inline answer does not have.
    EXPECT_EQ(text, "{\"frame\": 12}\n");
    ASSERT_TRUE(FileUtils::readFile(dir.file("scene.json"), &text));
    EXPECT_TRUE(JsonDocument::parse(text).ok());
    // In a file the tree is spread over lines, with a child indented on a line of its own.
    EXPECT_NE(text.find("\n  {\"class\": \"Node\", \"name\": \"pad\""), std::string::npos) << text;
}

TEST_F(ScriptDriverTest, WritingIsRefusedWhereThePathIsNotARegularFile) {
    testsupport::TempFolder dir;
    // This name hides the fixture's node: in this test it is the path of the file the link points
    // to.
    const std::string target = dir.write("kept.txt", "keep me");
    ASSERT_EQ(::symlink(target.c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::vector<std::string> paths = {dir.file("link"), dir.file("pipe"), dir.path()};
    // A device of its own (as root): a fault here must never replace one of the system's.
    if (::mknod(dir.file("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        paths.push_back(dir.file("null"));
    for (const std::string& path : paths) {
        // The fake host refuses every screenshot with its own message, so getting the path error
        // for "shot " too shows that the path is checked before the host's error can surface.
        for (const char* command : {"dump ", "state ", "shot "}) {
            SCOPED_TRACE(command + path);
            const donut::ScriptReply reply = run(command + path);
            EXPECT_FALSE(reply.ok);
            EXPECT_NE(reply.error.find("not a regular file: not written"), std::string::npos)
                << reply.error;
        }
    }
    std::string text;
    ASSERT_TRUE(FileUtils::readFile(target, &text));
    EXPECT_EQ(text, "keep me");
    struct stat st {};
    // lstat looks at the link itself and not at its target, so this shows that the link was not
    // replaced by a file.
    ASSERT_EQ(::lstat(dir.file("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A regular file is replaced. Where no file can be made, the error says why.
    EXPECT_TRUE(run("state " + target).ok);
    const struct {
        std::string path, why;
    } refused[] = {
        {dir.file("no/such/folder.json"),
         "its folder \"" + dir.file("no/such") + "\" does not exist"},
        {dir.file("kept.txt/x.json"), "\"" + target + "\" is not a folder"},
        {"/proc/donut-dump.json", "the folder \"/proc\" takes no new files"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        const donut::ScriptReply reply = run("dump " + r.path);
        EXPECT_EQ(reply.error, "dump: cannot write \"" + r.path + "\": " + r.why);
    }
}

TEST_F(ScriptDriverTest, TheScriptEndsWhenTheGameStops) {
    host.stopAfter = 5;
    donut::ScriptDriver driver(&host);
    // The wait is cut at frame 5 and the rest is skipped. The last line would have failed, as the
    // pad is there, yet a stopped game leaves the status at 0.
    EXPECT_EQ(driver.run("wait 1\ntap pad\nexpect pad absent\n", "t"), 0);
    EXPECT_EQ(host.frames, 5);
    EXPECT_TRUE(log.empty());  // the tap never came
    EXPECT_TRUE(driver.failures().empty());
}

TEST_F(ScriptDriverTest, AnInteractiveRunRepliesOnceACommandAndErrorsDoNotEndIt) {
    const std::vector<std::string> replies = interact(
        "frames 2\n"
        "\n"
        "   # a comment gets no reply\n"
        "tap no/such/node\n"
        "find pad#3\r\n" +
        std::string(donut::ScriptLimits::kMaxLineBytes + 10, 'x') +
        "\n"
        "state -\n"
        "quit\n"
        "frames 100\n");
    // Nine lines give six replies: the blank line and the comment get none, and the line after
    // quit is not run. The overlong line gets a single error and is skipped up to its newline, so
    // "state -" is read as a fresh command. The "\r" before a newline is ignored.
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0], "ok");
    EXPECT_EQ(replies[1], "error tap: no node at \"no/such/node\"");
    EXPECT_EQ(replies[2].rfind("ok [{\"path\": \"pad#3\", \"x\": 200,", 0), 0u) << replies[2];
    EXPECT_EQ(replies[3], "error line longer than 65536 bytes");
    EXPECT_EQ(replies[4], "ok {\"frame\": 2}");
    EXPECT_EQ(replies[5], "ok");
    EXPECT_EQ(host.frames, 2);  // nothing after quit
}

// An interactive run whose replies go into a pipe of `capacity` bytes that `host.onIdle` may
// read; the commands come from a file. The write end starts non-blocking, so that a driver that
// waited in a blocking write would not hang the test but lose the run at the first full pipe.
struct ReplyPipe {
    // Read end first, then write end, as pipe() fills them. The driver is given the write end.
    int fds[2] = {-1, -1};
    explicit ReplyPipe(int capacity) {
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[1], F_SETPIPE_SZ, capacity);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    }
    ~ReplyPipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::string drain() {
        std::string text;
        char chunk[4096];
        // The read end is non-blocking, so an empty pipe gives -1 and ends the loop. A blocking
        // read would hang here, since the write end stays open.
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, size_t(n));
        return text;
    }
};

int interactFromFile(donut::ScriptDriver* driver, const std::string& input, int replyFd) {
    FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    // The reply descriptor stays the caller's: only the input file is closed here.
    const int status = driver->runInteractive(::fileno(in), replyFd);
    std::fclose(in);
    return status;
}

TEST_F(ScriptDriverTest, ASlowReaderOfTheRepliesGetsEachOneOnceWhileTheHostIdles) {
    ReplyPipe pipe(4096);
    std::string replies;
    // The reader takes the replies only every third wait.
    host.onIdle = [&] {
        if (host.idles % 3 == 0)
            replies += pipe.drain();
    };
    std::string input, expected;
    // Each round answers with 3 + 29 = 32 bytes, so the whole run gives 32000 bytes for a pipe of
    // 4096. That takes at least seven drains during the run, and with one drain in three waits at
    // least 21 waits.
    for (int i = 0; i < 1000; ++i) {
        input += "frames 1\nnope\n";
        expected += "ok\nerror unknown command \"nope\"\n";
    }
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(interactFromFile(&driver, input, pipe.fds[1]), 0);
    // Takes the replies still in the pipe when the run ended.
    replies += pipe.drain();
    EXPECT_GT(host.idles, 10);  // the pipe was full many times
    EXPECT_EQ(host.frames, 1000);
    EXPECT_EQ(replies, expected);
}

TEST_F(ScriptDriverTest, AReaderThatStopsReadingDoesNotHoldUpTheStop) {
    ReplyPipe pipe(4096);
    // No onIdle hook is set, so nothing empties the pipe and the third wait ends the game.
    host.stopAfterIdles = 3;  // the game stops while the driver waits for room
    const std::string one = "error unknown command \"nope\"\n";
    std::string input;
    for (int i = 0; i < 2000; ++i)
        input += "nope\n";
    donut::ScriptDriver driver(&host);
    EXPECT_EQ(interactFromFile(&driver, input, pipe.fds[1]), 0);
    EXPECT_EQ(host.idles, 3);
    const std::string replies = pipe.drain();
    // A reply is 29 bytes, so 141 of them fill 4089 of the 4096 bytes and the next does not fit. A
    // pipe takes a write this short whole or not at all, so no part of a reply is left at the end.
    EXPECT_GT(replies.size(), 4096 - one.size());  // the pipe was full
    EXPECT_LT(replies.size(), 2000 * one.size());
    EXPECT_EQ(replies.size() % one.size(), 0u);  // whole replies only
}

TEST_F(ScriptDriverTest, AnInteractiveRunEndsAtTheEndOfInputOrWhenTheGameStops) {
    EXPECT_EQ(interact("frames 3\nframes 4"), (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(host.frames, 7);  // the last line had no end of line
    host.stopAfter = 10;
    // The host already stands at 7 frames, so "frames 5" is cut after three. It still gets its
    // reply, and the second command is not run.
    EXPECT_EQ(interact("frames 5\nframes 1\n"), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(host.frames, 10);
}

}  // namespace
