/*
 * Checks how DesktopHost answers calls that arrive as a method name with a Java-style signature,
 * and what it leaves behind in files, callbacks and child processes. Most tests fill an Options
 * value, build a host from it and call the host directly. The log test instead installs the host
 * as the backend of VexoSDKManager and calls the manager's static methods, which reach the host
 * from there. That backend is shared by the whole process, so the fixture clears it after each
 * test. The spawn test starts real programs and looks at the process's children.
 */
#include "app/host/DesktopHost.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override { AppManager::resetInstance(); }
    // The backend is a pointer to a host that is local to a test body and gone by now. Clearing it
    // keeps later tests from calling through a dangling pointer.
    void TearDown() override { VexoSDKManager::setBackend(nullptr); }
    // Options with the pictures folder inside the test's own folder.
    DesktopHost::Options options() const {
        DesktopHost::Options o;
        o.picturesDir = dir.string();
        return o;
    }
    // Returns the lines without their line ends. A file that cannot be opened gives an empty list,
    // so the comparison in the test fails instead of throwing.
    std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    testsupport::TempFolder folder;
    // Members are initialised in the order they are declared, so folder has to stay above dir,
    // which is read from it.
    const fs::path dir = folder.path();
};

// The language part of the locale decides: "fr" alone gives 9 just as "fr_FR.UTF-8" does. A locale
// outside the known ones, such as "de_DE.UTF-8", "C" or the empty text, gets 2, the same as
// English.
TEST(DesktopHostLanguage, LocalesMapToTheGamesLanguages) {
    const std::pair<const char*, int> cases[] = {
        {"zh_CN.UTF-8", 1}, {"en_US.UTF-8", 2}, {"ar_EG", 3},  {"pt_BR.UTF-8", 4},
        {"es_ES", 5},       {"vi_VN", 6},       {"id_ID", 7},  {"ru_RU.UTF-8", 8},
        {"fr_FR.UTF-8", 9}, {"ko_KR", 10},      {"ja_JP", 11}, {"th_TH", 12},
        {"de_DE.UTF-8", 2}, {"C", 2},           {"", 2},       {"fr", 9},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(DesktopHost::languageForLocale(locale), language) << locale;
    }
}

TEST_F(DesktopHostTest, AnswersTheLanguageFromTheOptionBeforeTheLocale) {
    DesktopHost::Options o = options();
    o.langEnv = "ja_JP.UTF-8";
    DesktopHost fromLocale(o);
    std::string answer;
    EXPECT_TRUE(fromLocale.callText("getLanguage", "()Ljava/lang/String;", &answer));
    EXPECT_EQ(answer, "11");
    // langEnv still names Japanese here, so the answer "4" shows that the explicit option wins
    // over the locale. The number is returned as decimal text.
    o.language = 4;
    DesktopHost fromOption(o);
    EXPECT_TRUE(fromOption.callText("getLanguage", "()Ljava/lang/String;", &answer));
    EXPECT_EQ(answer, "4");
}

TEST_F(DesktopHostTest, PicturePathsAreNewFilesInThePicturesFolder) {
    DesktopHost::Options o = options();
    // The shots folder does not exist yet. Asking for a picture path has to create it, or the
    // caller could not write the file.
    o.picturesDir = (dir / "shots").string();
    DesktopHost host(o);
    std::string first;
    ASSERT_TRUE(host.callText("getSDPictures", "()Ljava/lang/String;", &first));
    EXPECT_EQ(fs::path(first).parent_path(), dir / "shots");
    EXPECT_TRUE(fs::is_directory(dir / "shots"));
    // The temporary stream closes at the end of this statement, so the first name is taken on disk
    // before the second is asked for. The second answer must then differ, and it is only a name:
    // no file is created for it.
    std::ofstream(first) << "png";
    std::string second;
    ASSERT_TRUE(host.callText("getSDPictures", "()Ljava/lang/String;", &second));
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(DesktopHostTest, TheHostLogHoldsOneJsonLinePerCall) {
    const fs::path log = dir / "host.jsonl";
    int exits = 0;
    {
        // The host lives only inside this block. Its destructor has run before the log is read
        // back below, while the counter captured by onExit outlives it.
        DesktopHost::Options o = options();
        o.hostLogPath = log.string();
        o.onExit = [&] { ++exits; };
        DesktopHost host(o);
        VexoSDKManager::setBackend(&host);
        VexoSDKManager::onAllInit();
        // The second argument selects the logged name: false is written as onApp, true as
        // onDownApp. The quotes inside the link check that arguments are escaped, so that each
        // line stays valid JSON.
        VexoSDKManager::onApp("market://details?id=com.example.\"q\"", false);
        VexoSDKManager::onApp("https://example.com/x", true);
        VexoSDKManager::onExit();
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(lines(log),
              (std::vector<std::string>{
                  R"({"call":"onAllInit","args":[]})",
                  R"({"call":"onApp","args":["market://details?id=com.example.\"q\""]})",
                  R"({"call":"onDownApp","args":["https://example.com/x"]})",
                  R"({"call":"onExit","args":[]})",
              }));
}

TEST_F(DesktopHostTest, OnlyWebLinksAreOpenedAndOnlyWhenAsked) {
    std::vector<std::string> opened;
    auto opener = [&](const std::string& link) { opened.push_back(link); };
    DesktopHost::Options o = options();
    o.openLink = opener;
    DesktopHost quiet(o);
    quiet.callVoidWithText("onApp", "(Ljava/lang/String;)V", "https://example.com/a");
    // An opener is set but openLinks was left at its default, so the call must not reach it.
    EXPECT_TRUE(opened.empty());

    o.openLinks = true;
    DesktopHost host(o);
    for (const char* link :
         {"https://example.com/b", "HTTP://example.com/c", "market://details?id=x",
          "file:///etc/passwd", "javascript:x", "http://", "; rm -rf ~"}) {
        host.callVoidWithText("onApp", "(Ljava/lang/String;)V", link);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/b", "HTTP://example.com/c"}));
}

TEST(DesktopHostSpawn, AProgramStartedForALinkIsCollectedWhenItEnds) {
    const struct {
        const char* program;
        const char* argument;
        int status;
    } cases[] = {
        {"true", "https://example.com/a", 0},
        {"false", "https://example.com/b", 1},
        {"test", "$(exit 3)", 0},  // one literal argument, no shell: a non-empty text
        {"no-such-program-for-donuts", "x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Waiting on the future makes sure the child has ended and been collected before the check
        // below. A program that cannot be started reports -1 instead of an exit status.
        EXPECT_EQ(DesktopHost::spawnAndCollect(c.program, c.argument).get(), c.status);
        int raw = 0;
        errno = 0;
        // With WNOHANG, a return of 0 would mean a child still running and a positive one a child
        // nobody had collected. Only -1 with ECHILD says there are no children at all. This looks
        // at the whole process, so a child left over from another test would fail it as well.
        EXPECT_EQ(::waitpid(-1, &raw, WNOHANG), -1) << "a dead child is left behind";
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST_F(DesktopHostTest, UnknownMethodsAreNotFound) {
    DesktopHost host(options());
    // Starts with a text so that the last check can show an unknown method empties the answer as
    // well as returning false.
    std::string answer = "x";
    EXPECT_FALSE(host.callVoid("launchRockets", "()V"));
    EXPECT_FALSE(host.callText("getSecret", "()Ljava/lang/String;", &answer));
    EXPECT_EQ(answer, "");
}

}  // namespace
