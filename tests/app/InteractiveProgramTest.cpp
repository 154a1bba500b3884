// A client drives the real program through `--script -`: it looks with `find` and `state`, taps
// what it found, gets an error for a bad path without the run ending, and sees nothing but reply
// lines on standard output. Then the ways a run ends: the end of input, and SIGTERM (also while
// the client has stopped reading the replies).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;

std::string readAll(const std::string& path) {
    std::string text;
    engine::FileUtils::readFile(path, &text);
    return text;
}

// The JSON of an "ok JSON" reply (a failed document otherwise).
JsonDocument answer(const std::string& reply) {
    EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
    return JsonDocument::parse(reply.size() > 3 ? reply.substr(3) : "");
}

std::vector<std::string> gameArgs(const testsupport::TempFolder& dir) {
    return {DONUT_PROGRAM, "--headless", "--window",   "540x960",        "--seed",   "5",
            "--log-level", "debug",      "--data-dir", dir.file("data"), "--script", "-"};
}

TEST(InteractiveProgram, AClientFindsTapsAndReadsTheStateOfTheRealGame) {
    testsupport::TempFolder dir;
    ProgramProcess game(gameArgs(dir), dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());

    EXPECT_EQ(game.ask("frames 30"), "ok");
    // The consent dialog of a first start, before any screen.
    const JsonDocument agree = answer(game.ask("find **/di/agree"));
    ASSERT_TRUE(agree.ok());
    ASSERT_EQ(agree.root().size(), 1u);
    const JsonValue box = agree.root()[0];
    EXPECT_TRUE(box["visible"].asBool(false));
    EXPECT_GT(box["w"].asDouble(), 0);
    const JsonDocument before = answer(game.ask("state -"));
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(before.root()["scene"].asInt(-1), 0);
    EXPECT_EQ(before.root()["frame"].asInt(), 30);

    EXPECT_EQ(game.ask("tap no/such/node"), "error tap: no node at \"no/such/node\"");
    EXPECT_EQ(game.ask("wait soon"), "error wait: S must be a number from 0 to 3600, not \"soon\"");
    const double x = box["x"].asDouble() + box["w"].asDouble() / 2;
    const double y = box["y"].asDouble() + box["h"].asDouble() / 2;
    EXPECT_EQ(game.ask("tap " + std::to_string(x) + "," + std::to_string(y)), "ok");
    EXPECT_EQ(game.ask("wait 0.5"), "ok");
    EXPECT_EQ(answer(game.ask("state -")).root()["scene"].asInt(), 1);  // the logo
    EXPECT_EQ(game.ask("wait 4"), "ok");
    const JsonDocument home = answer(game.ask("state -"));
    EXPECT_EQ(home.root()["scene"].asInt(), 2);
    EXPECT_TRUE(home.root()["data"]["FirstHome"].asBool(false));
    EXPECT_EQ(home.root()["frame"].asInt(), 30 + 2 + 30 + 240);

    // The button bar's buttons go by their pictures' names (the bar is hidden on the home).
    const JsonDocument next = answer(game.ask("find **/mainbtn_next"));
    ASSERT_EQ(next.root().size(), 1u);
    EXPECT_FALSE(next.root()[0]["visible"].asBool(true));
    const JsonDocument tree = answer(game.ask("dump -"));
    EXPECT_EQ(tree.root()["class"].asString(), "Scene");

    game.closeInput();
    std::string extra;
    EXPECT_FALSE(game.readLine(&extra)) << "unexpected output: " << extra;
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The log went to standard error, not between the replies.
    EXPECT_NE(readAll(dir.file("stderr.txt")).find("[info] donut: headless"), std::string::npos);
    // The consent given is on disk once the program has ended.
    EXPECT_NE(readAll(dir.file("data/settings.json")).find("\"yinsi_agree\": true"),
              std::string::npos);
}

TEST(InteractiveProgram, SigtermEndsALongWait) {
    testsupport::TempFolder dir;
    ProgramProcess game(gameArgs(dir), dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.ask("frames 1"), "ok");
    game.send("wait 3600");
    // Once the program has taken the line off its input, the signal comes during the wait.
    game.waitUntilInputIsRead();
    game.signal(SIGTERM);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // The wait of 216,000 frames ended within a frame of the signal, far short of its end.
    const std::string err = readAll(dir.file("stderr.txt"));
    const std::string mark = "donut: ended by signal 15 at frame ";
    const size_t at = err.find(mark);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_LT(std::stoll(err.substr(at + mark.size())), 1000) << err;
}

TEST(InteractiveProgram, SigtermEndsARunWhoseClientStoppedReading) {
    testsupport::TempFolder dir;
    ProgramProcess game(gameArgs(dir), dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    // 27 bytes of reply for each 2 bytes sent: the replies fill their pipe long before the
    // program has read all the commands, which fit in theirs.
    std::string commands;
    for (int i = 0; i < 10000; ++i)
        commands += "x\n";
    game.send(commands.substr(0, commands.size() - 1));
    const int capacity = game.outputCapacity();
    ASSERT_GT(capacity, 4096);
    // Nobody reads: once the pipe is all but full, the program waits to write a reply.
    for (int k = 0; k < 12000 && game.unreadOutput() < capacity - 4096; ++k)
        ::usleep(10000);
    ASSERT_GE(game.unreadOutput(), capacity - 4096) << "the replies never filled their pipe";
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitAtMost(120)) << "SIGTERM did not end a run blocked on its replies";
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // The replies that were written are whole, one a command.
    int replies = 0;
    for (std::string reply; game.readLine(&reply); ++replies)
        ASSERT_EQ(reply, "error unknown command \"x\"") << "reply " << replies;
    EXPECT_GE(replies, (capacity - 4096) / 27);
    EXPECT_LT(replies, 10000);
}

// Runs the program with a shell command's redirections; the exit status.
int runProgram(const std::string& args, const std::string& stderrPath) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                std::string(DONUT_PROGRAM) + "' " + args + " 2>'" + stderrPath +
                                "' </dev/null";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ProgramStart, WhatCannotWorkEndsAtOnceWithOneClearMessage) {
    testsupport::TempFolder dir;
    dir.write("empty/readme.txt", "no assets here");
    dir.write("quit.script", "quit\n");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string message;
        int status = 1;
    };
    const std::string data = " --data-dir '" + dir.file("data") + "'";
    // Should a check fail to stop it, the run ends at once (status 0) rather than running on.
    const std::string quit = " --script '" + dir.file("quit.script") + "'";
    const Case cases[] = {
        {data + quit,
         "donut: no display to open a window on (neither $DISPLAY nor $WAYLAND_DISPLAY "
         "reaches one); run with --headless"},
        {"--headless --assets '" + dir.file("empty") + "'" + data + quit,
         "donut: the asset folder \"" + dir.file("empty") + "\" lacks what the game needs", 2},
        {"--headless --script '" + dir.file("none.script") + "'" + data,
         "script " + dir.file("none.script") + ": cannot be read (not found)"},
        {"--headless --script /dev/zero" + data,
         "script /dev/zero: cannot be read (not a regular file)"},
        {"--headless --script '" + dir.file("pipe") + "'" + data, "(not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(runProgram(c.args, dir.file("stderr.txt")), c.status);
        const std::string err = readAll(dir.file("stderr.txt"));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(access(dir.file("data").c_str(), F_OK), 0) << "the data folder was made";
    }
    // The demo scene needs none of the game's files.
    EXPECT_EQ(runProgram("--demo --headless --log-level error --assets '" + dir.file("empty") +
                             "' --script '" + dir.file("quit.script") + "'",
                         dir.file("stderr.txt")),
              0)
        << readAll(dir.file("stderr.txt"));
}

}  // namespace
