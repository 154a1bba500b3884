// The real program from a first start to the app wall, headless against the local web service:
// consent, logo, home, the model selection, model 2 and "sure" (the machine screen), the
// back key's exit dialog, its app wall, and an app opened through the host.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/json/JsonDocument.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

std::string readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    engine::AssetPaths::readFile(path, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

// donut-service on a free port, for the life of the object.
class Service {
  public:
    Service() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(DONUT_SERVICE, DONUT_SERVICE, "--port", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string line;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0)
            url_ = line.substr(prefix.size());
    }
    ~Service() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    const std::string& url() const { return url_; }

  private:
    pid_t pid_ = -1;
    std::string url_;
};

// The body of a GET on the service, fetched with the engine's client.
std::string fetch(const std::string& url) {
    std::string body;
    bool done = false;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->get(url, "probe", [&](engine::HttpClient*, engine::HttpResponse* response) {
        const std::vector<char>& data = response->getResponseData();
        body.assign(data.begin(), data.end());
        done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) {
        client->waitForActivity(10);
        client->poll();
    }
    engine::AutoreleasePool::current().drain();
    return body;
}

// Plays `script` with the program headless against the service at `url` (and `extra` options),
// standard error kept in `dir`/stderr.txt; true when it ran to its end with status 0.
::testing::AssertionResult playScript(const std::string& dir, const std::string& script,
                                      const std::string& url, const std::string& extra = "") {
    const std::string file = dir + "/play.script";
    if (!engine::Image::writeFileAtomically(file,
                                            std::vector<uint8_t>(script.begin(), script.end())))
        return ::testing::AssertionFailure() << "cannot write " << file;
    const std::string command =
        std::string("'") + DONUT_PROGRAM +
        "' --headless --realtime --seed 3 --log-level warning --data-dir '" + dir +
        "/data' --service-url '" + url + "' " + extra + " --script '" + file + "' 2>'" + dir +
        "/stderr.txt'";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        return ::testing::AssertionFailure() << readAll(dir + "/stderr.txt");
    return ::testing::AssertionSuccess();
}

TEST(FrontProgram, FromConsentToTheModelSelectionTheExitDialogAndTheAppWall) {
    Service service;
    ASSERT_FALSE(service.url().empty());
    testsupport::TempFolder folder;
    const std::string& dir = folder.path();
    const std::string script =
        "wait 0.5\n"
        "expect **/di/agree visible\n"
        "tap **/di/agree\n"
        "wait 5\n"
        "expect **/start visible\n"
        "tap **/start\n"
        "wait 3.5\n"
        "expect **/sure hidden\n"
        "tap **/model#2\n"
        "wait 0.7\n"
        "expect **/flag#2 visible\n"
        "expect **/flag#1 hidden\n"
        "tap **/sure\n"
        "wait 1.2\n"
        "dump " +
        dir +
        "/make.json\n"
        "wait 2\n"
        "back\n"
        "wait 1\n"
        "back\n"
        "expect tuichu_view visible\n"
        "tap tuichu_view/**/more_apps\n"
        "wait 4\n"
        "expect app_view/**/xin/*#1 visible\n"
        "dump " +
        dir +
        "/wall.json\n"
        "tap app_view/**/xin/*#1\n"
        "wait 0.2\n";
    EXPECT_TRUE(playScript(dir, script, service.url(), "--host-log '" + dir + "/host.log'"));
    // With the generated pack every node the code looks up is there: not one warning.
    EXPECT_EQ(readAll(dir + "/stderr.txt"), "");

    // After "sure": the machine screen is built behind the loading view, which still covers
    // the window, and the button bar is shown, as on scene 5.
    const engine::JsonDocument make = engine::JsonDocument::parse(readAll(dir + "/make.json"));
    ASSERT_TRUE(make.ok());
    bool sawMain = false, sawBar = false, sawLoading = false;
    const engine::JsonValue layers = make.root()["children"];
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string kind = layers[i]["class"].asString();
        if (kind == "VexoMainLayer") {
            sawMain = true;
            ASSERT_EQ(layers[i]["children"].size(), 1u);
            EXPECT_EQ(layers[i]["children"][0]["class"].asString(), "MakeView");
        } else if (kind == "VexoButtonLayer") {
            sawBar = true;
            EXPECT_TRUE(layers[i]["visible"].asBool(false));
        } else if (kind == "VexoEffectLayer") {
            const engine::JsonValue effects = layers[i]["children"];
            for (size_t k = 0; k < effects.size(); ++k)
                sawLoading = sawLoading || effects[k]["class"].asString() == "LoadingView";
        }
    }
    EXPECT_TRUE(sawMain && sawBar && sawLoading) << readAll(dir + "/make.json");

    // The app wall's first new slot carries the first app of the new list, named after it.
    const engine::JsonDocument fresh =
        engine::JsonDocument::parse(fetch(service.url() + "/port/api/appList?type=2"));
    ASSERT_TRUE(fresh.ok());
    const engine::JsonValue first = fresh.root()["data"]["apps"][0];
    const std::string name = first["app_name"].asString();
    const std::string link = first["app_link"].asString();
    ASSERT_FALSE(name.empty());
    const std::string wall = readAll(dir + "/wall.json");
    EXPECT_NE(wall.find("\"class\": \"AppView\", \"name\": \"app_view\""), std::string::npos);
    EXPECT_NE(wall.find("\"name\": \"" + name + "\", \"tag\": 1, \"z\": 0, \"visible\": true"),
              std::string::npos)
        << wall.substr(0, 2000);
    const std::string log = readAll(dir + "/host.log");
    EXPECT_NE(log.find("{\"call\":\"onApp\",\"args\":[\"" + link + "\"]}"), std::string::npos)
        << log;
}

TEST(FrontProgram, TheDesktopHostReportsTheGameItselfAsInstalledSoItIsNotAdvertised) {
    Service service;
    ASSERT_FALSE(service.url().empty());
    testsupport::TempFolder folder;
    const std::string& dir = folder.path();
    const std::string script =
        "wait 0.5\n"
        "tap **/di/agree\n"
        "wait 5\n"
        "back\n"
        "tap tuichu_view/**/more_apps\n"
        "wait 8\n"
        "dump " +
        dir + "/wall.json\n";
    EXPECT_TRUE(playScript(dir, script, service.url()));
    // The hot list ends with the game itself; the app before it shows, the game does not.
    const engine::JsonDocument hot =
        engine::JsonDocument::parse(fetch(service.url() + "/port/api/appList?type=5"));
    const engine::JsonValue apps = hot.root()["data"]["apps"];
    ASSERT_GE(apps.size(), 2u);
    const std::string own = apps[apps.size() - 1]["app_name"].asString();
    const std::string before = apps[apps.size() - 2]["app_name"].asString();
    ASSERT_EQ(own, "Glimbake Donuts");
    const std::string wall = readAll(dir + "/wall.json");
    EXPECT_NE(wall.find("\"name\": \"" + before + "\""), std::string::npos) << "the wall is full";
    EXPECT_EQ(wall.find("\"name\": \"" + own + "\""), std::string::npos);
}

}  // namespace
