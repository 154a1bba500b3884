// The real program's first and later starts, headless on scripts, with a fresh data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// A file that cannot be opened reads as an empty string, in which a search for unwanted text finds
// nothing. That is why each dump is also searched for text it must contain.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds a new fixture for each test, so every test begins with an empty folder, while
// the runs within one test share its data folder.
class FirstStartProgramTest : public ::testing::Test {
  protected:
    // Runs the program on `script` with the test's data folder; the exit status.
    int run(const std::string& name, const std::string& script) {
        const std::string file = dir + "/" + name + ".script";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program reads it.
        std::ofstream(file) << script;
        const std::string command = std::string("'") + DONUT_PROGRAM +
                                    "' --headless --window 540x960 --seed 1 --log-level error" +
                                    " --data-dir '" + dir + "/data' --host-log '" + dir + "/" +
                                    name + ".host' --script '" + file + "' 2>'" + dir + "/" + name +
                                    ".err'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be extracted. A
        // shell ended by a signal gives -1, which no exit code equals.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string file(const std::string& name) { return readAll(dir + "/" + name); }

    testsupport::TempFolder folder;
    // Members are initialised in the order of declaration, so folder has to stay above this
    // reference to its path.
    const std::string& dir = folder.path();
};

TEST_F(FirstStartProgramTest, ConsentThenLogoThenLoadingAndALaterStartAtTheLogo) {
    // The waits add up to dumps at about 0.6, 0.9 and 1.5 s, one for each of the three screens.
    const std::string first =
        "wait 0.6\n"
        "expect **/di/agree visible\n"
        "dump " +
        dir +
        "/consent.json\n"
        "tap **/di/agree\n"
        "wait 0.3\n"
        "dump " +
        dir +
        "/logo.json\n"
        "wait 0.6\n"
        "dump " +
        dir + "/loading.json\n";
    ASSERT_EQ(run("first", first), 0) << file("first.err");
    EXPECT_NE(file("consent.json").find("\"YinSiView\""), std::string::npos);
    EXPECT_EQ(file("consent.json").find("\"LogoView\""), std::string::npos);
    EXPECT_NE(file("logo.json").find("\"LogoView\""), std::string::npos);
    EXPECT_EQ(file("logo.json").find("\"YinSiView\""), std::string::npos);
    EXPECT_NE(file("loading.json").find("\"LoadingView\""), std::string::npos);
    const std::string host = file("first.host");
    EXPECT_NE(host.find(R"({"call":"getLanguage","args":[]})"), std::string::npos) << host;
    EXPECT_NE(host.find(R"({"call":"onAllInit","args":[]})"), std::string::npos) << host;

    // This run uses the data folder of the first, where consent was given, so the logo must
    // already show after 0.1 s.
    const std::string later =
        "wait 0.1\n"
        "dump " +
        dir +
        "/later.json\n"
        "expect **/di/agree absent\n";
    ASSERT_EQ(run("later", later), 0) << file("later.err");
    EXPECT_NE(file("later.json").find("\"LogoView\""), std::string::npos);
    EXPECT_EQ(file("later.json").find("\"LoadingView\""), std::string::npos);
    // Nothing was saved since the first start, so the host is asked for the language again.
    EXPECT_NE(file("later.host").find("getLanguage"), std::string::npos);
}

TEST_F(FirstStartProgramTest, DisagreeEndsTheProgramAndTheDialogComesBack) {
    // A script that plays to its end also gives status 0, so the onExit call in the host log is
    // what shows that the button worked.
    ASSERT_EQ(run("no", "wait 0.6\ntap **/di/disagree\nwait 5\n"), 0) << file("no.err");
    EXPECT_NE(file("no.host").find(R"({"call":"onExit","args":[]})"), std::string::npos);
    // The second run shares the data folder, so the dialog's return shows that a refusal is not
    // stored as consent.
    ASSERT_EQ(run("again", "wait 0.6\nexpect **/di/agree visible\n"), 0) << file("again.err");
}

}  // namespace
