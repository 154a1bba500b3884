// Every script command is written the same way in its usage error, in --help and in the
// program's notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/donut/ProgramOptions.h"
#include "app/donut/ScriptDriver.h"
#include "engine/files/FileUtils.h"

namespace {

struct NoGame : donut::ScriptHost {
    void runFrames(long long) override {}
    bool screenshot(std::vector<uint8_t>*, std::string*) override { return false; }
    std::string stateJson() override { return "null"; }
};

TEST(ProgramUsage, EachCommandsFormIsTheSameInItsErrorTheHelpAndTheDocs) {
    std::string docs;
    ASSERT_TRUE(
        engine::FileUtils::readFile(std::string(DONUT_SOURCE_DIR) + "/docs/program.md", &docs));
    const std::string help = donut::programUsage();
    NoGame host;
    donut::ScriptDriver driver(&host);
    const char* commands[] = {"wait", "frames", "tap",   "down", "move", "up",     "drag",
                              "back", "dump",   "state", "find", "shot", "expect", "quit"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // Too many arguments for any command.
        const donut::ScriptReply reply = driver.execute({command, "a", "b", "c", "d"});
        ASSERT_EQ(reply.error.rfind("usage: ", 0), 0u) << reply.error;
        const std::string form = reply.error.substr(7);
        EXPECT_EQ(form.rfind(command, 0), 0u) << form;
        EXPECT_NE(help.find(form), std::string::npos) << form;
        std::string escaped;  // a '|' inside a table cell of the notes is written "\|"
        for (char c : form)
            escaped += c == '|' ? std::string("\\|") : std::string(1, c);
        EXPECT_NE(docs.find("`" + escaped + "`"), std::string::npos) << escaped;
    }
}

// The state's fields are the game's pinyin names: the help says where they are explained, and
// that page explains them.
TEST(ProgramUsage, TheHelpPointsToTheGlossaryOfTheStateFields) {
    const std::string help = donut::programUsage();
    const size_t state = help.find("  state -|FILE");
    const size_t next = help.find("  find PATH");
    ASSERT_LT(state, next);
    // In the state command's lines.
    const size_t glossary = help.find("docs/glossary.md", state);
    EXPECT_LT(glossary, next) << help;
    std::string page;
    ASSERT_TRUE(
        engine::FileUtils::readFile(std::string(DONUT_SOURCE_DIR) + "/docs/glossary.md", &page));
    EXPECT_NE(page.find("TianQuanYanSe"), std::string::npos);
}

}  // namespace
