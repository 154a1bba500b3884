// The app-list service against a web server on the loopback.
#include "game/promo/AppManager.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/host/APPListManager.h"
#include "game/promo/VexoWebService.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/TestWebServer.h"

namespace {

// The query belongs to the key under which the server stores and counts: the three lists share one
// path and differ only in the type.
constexpr const char* kExit = "/port/api/appList?type=1";
constexpr const char* kNew = "/port/api/appList?type=2";
constexpr const char* kHot = "/port/api/appList?type=5";

// Encodes a real PNG in memory, so the download has something to decode. Tests give the pictures
// different sizes and recognise them later by their width.
std::string pngBytes(int w, int h) {
    engine::RefPtr<engine::Image> image(engine::Image::create(w, h));
    std::vector<uint8_t> png;
    image->encodePng(&png);
    return std::string(png.begin(), png.end());
}

// Points the service at a local server whose answers each test sets beforehand. The helpers build
// the JSON from the inside out: app() makes one entry, list() wraps entries into an answer,
// serveLists() stores the three answers and requestAll() asks for them. Answers arrive only while
// the test lets time run, so a test waits with runUntil before it looks at the lists.
class AppManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set after the base set-up, in the same order as after each resetAll further down.
        VexoWebService::setBaseUrl(server.baseUrl());
    }
    // One "apps" element.
    std::string app(const std::string& name, const std::string& link, int recommend = 0,
                    const std::string& image = "") const {
        // Without an address of its own an entry points at /icon/<name>.png on the test server, so
        // a test can serve and count a picture by the app's name.
        const std::string picture =
            image.empty() ? server.baseUrl() + "/icon/" + name + ".png" : image;
        // The values are pasted in without escaping, so a name or link given here must not hold a
        // quote or a backslash. Every entry has the same app_id, so tests tell entries apart by
        // name or link.
        return R"({"app_id":7,"app_name":")" + name + R"(","app_link":")" + link +
               R"(","app_image":")" + picture + R"(","ac_image1":"a1","ac_image2":"a2",)" +
               R"("is_recommend":)" + std::to_string(recommend) + "}";
    }
    // An empty vector gives a well-formed answer with no apps in it, which is a different case
    // from a failed request.
    static std::string list(const std::vector<std::string>& apps) {
        std::string joined;
        for (const std::string& a : apps)
            joined += (joined.empty() ? "" : ",") + a;
        return R"({"data":{"apps":[)" + joined + "]}}";
    }
    std::string many(int n) const {
        std::vector<std::string> apps;
        for (int i = 0; i < n; ++i) {
            // Each link has its own id, because entries with equal links would be merged into one
            // record and the list would be shorter than n.
            apps.push_back(app("hot" + std::to_string(i), "market://x?id=hot" + std::to_string(i)));
        }
        return list(apps);
    }
    void serveLists(const std::string& exit, const std::string& fresh, const std::string& hot) {
        server.set(kExit, {200, exit});
        server.set(kNew, {200, fresh});
        server.set(kHot, {200, hot});
    }
    // The exit list is asked for last although its pictures are expected first, so the picture
    // order cannot simply follow the order of these calls.
    void requestAll() {
        AppManager* m = AppManager::getInstance();
        m->addXinAppHttp();
        m->addHuoBaoAppHttp();
        m->addTuiChuAppHttp();
    }
    AppManager* apps() { return AppManager::getInstance(); }

    // The test framework builds a new fixture for each test, so the request counts start from
    // zero.
    TestWebServer server;
};

TEST_F(AppManagerTest, InstalledAppsAreLeftOutButStillFillTheList) {
    // Package names separated by commas. They are matched with the id in an entry's link, so "Own"
    // and "Gone" drop out below, while "Kept" and "Hot" stay.
    APPListManager::setAppList("com.installed,com.quorvel.Glimbake.durudo");
    serveLists(list({app("Own", "market://details?id=com.quorvel.Glimbake.durudo", 0),
                     app("Kept", "market://details?id=com.kept")}),
               list({app("Gone", "market://details?id=com.installed")}),
               list({app("Hot", "market://details?id=com.hot", 1)}));
    requestAll();
    ASSERT_TRUE(runUntil([&] { return apps()->IsTuiChu && apps()->IsXin && apps()->IsHuoBao; }, 5));
    // The answer held one entry and it was left out as installed: the list is empty, yet IsXin is
    // set. An answer without entries does not set it.
    EXPECT_TRUE(apps()->xinList.empty());  // filled all the same
    ASSERT_EQ(apps()->tuiChuList.size(), 1u);
    EXPECT_EQ(apps()->tuiChuList[0].app_name, "Kept");
    EXPECT_FALSE(apps()->getOwnType());  // this game's own entry: recommend 0
    ASSERT_EQ(apps()->huoBaoList.size(), 1u);
    EXPECT_TRUE(apps()->huoBaoList[0].is_recommend);
}

// Five entries go in and two records come out: the second "A" repeats a link, one entry has no
// link and one has a number for its name.
TEST_F(AppManagerTest, DuplicateLinksGiveOneRecordAndBadEntriesAreSkipped) {
    serveLists(
        list({app("A", "market://x?id=a"), app("A again", "market://x?id=a"),
              R"({"app_name":"no link","app_image":"i","ac_image1":"","ac_image2":""})",
              R"({"app_name":3,"app_link":"l","app_image":"i","ac_image1":"","ac_image2":""})",
              R"({"app_name":"N","app_link":"plain-link","app_image":"i","ac_image1":"",
                         "ac_image2":""})"}),
        list({}), list({}));
    requestAll();
    ASSERT_TRUE(runUntil([&] { return apps()->IsTuiChu; }, 5));
    ASSERT_EQ(apps()->tuiChuList.size(), 2u);
    EXPECT_EQ(apps()->tuiChuList[0].app_name, "A");
    EXPECT_EQ(apps()->tuiChuList[1].app_id, 0);  // absent: 0
    EXPECT_EQ(apps()->tuiChuList[1].packageId(), "plain-link");
    EXPECT_EQ(apps()->tuiChuList[0].packageId(), "a");
    EXPECT_FALSE(apps()->IsXin);  // an empty answer leaves a list unfilled
}

TEST_F(AppManagerTest, PicturesComeOneAtATimeAndSameNamesShareOneDownload) {
    serveLists(list({app("Twin", "market://x?id=t1")}), list({app("Twin", "market://x?id=t2")}),
               list({app("Solo", "market://x?id=s"), app("Bad", "market://x?id=b")}));
    server.set("/icon/Twin.png", {200, pngBytes(8, 8), "image/png"});
    server.set("/icon/Solo.png", {200, pngBytes(4, 2), "image/png"});
    // The transfer succeeds with status 200 and only the decoding fails, so this covers a
    // different path from a 404.
    server.set("/icon/Bad.png", {200, "this is no picture", "image/png"});
    requestAll();
    ASSERT_TRUE(runUntil(
        [&] {
            // An empty picture also satisfies this wait, since only the pointer is tested. That is
            // how "Bad" can finish.
            return apps()->huoBaoList.size() == 2 && apps()->huoBaoList[0].picture &&
                   apps()->huoBaoList[1].picture && apps()->tuiChuList[0].picture &&
                   apps()->xinList[0].picture;
        },
        10));
    EXPECT_EQ(server.count("/icon/Twin.png"), 2);  // "tuichu_Twin" and "xin_Twin" tags
    EXPECT_EQ(apps()->huoBaoList[0].picture->getWidth(), 4);
    EXPECT_TRUE(apps()->huoBaoList[1].picture->isEmpty());  // no picture: empty, not again
    // Lets more time pass, so a second request for the undecodable picture would show in the
    // count.
    advance(1);
    EXPECT_EQ(server.count("/icon/Bad.png"), 1);
}

TEST_F(AppManagerTest, APictureThatCanNeverBeFetchedIsShownEmptyAndThePumpMovesOn) {
    // Exit list from its end: "Lost" (404) and "Odd" (an address that cannot start) first, then
    // the new list, then the hot list, where "Busy" (status 500, a passing failure) comes last.
    serveLists(list({app("Fine", "market://x?id=f"),
                     app("Odd", "market://x?id=o", 0, "ftp://127.0.0.1/odd.png"),
                     app("Lost", "market://x?id=l")}),
               list({app("New", "market://x?id=n")}),
               list({app("Busy", "market://x?id=b"), app("Hot", "market://x?id=h")}));
    for (const char* name : {"Fine", "New", "Hot"})
        server.set(std::string("/icon/") + name + ".png", {200, pngBytes(6, 6), "image/png"});
    server.set("/icon/Busy.png", {500, "busy"});
    requestAll();
    ASSERT_TRUE(runUntil(
        [&] {
            // The hot list is served from its end, so "Hot" gets its picture before "Busy" is
            // asked for. The count makes sure that the failing request has really gone out.
            return apps()->huoBaoList.size() == 2 && apps()->huoBaoList[1].picture &&
                   server.count("/icon/Busy.png") > 0;
        },
        10));
    for (const APP_TYPE& a : apps()->tuiChuList) {
        ASSERT_TRUE(a.picture) << a.app_name;
        // Both sides are booleans: "Fine" must have a picture with content, "Odd" and "Lost" must
        // have an empty one.
        EXPECT_EQ(a.picture->isEmpty(), a.app_name != "Fine") << a.app_name;
    }
    EXPECT_FALSE(apps()->xinList[0].picture->isEmpty());
    EXPECT_FALSE(apps()->huoBaoList[0].picture) << "a passing failure is not given up";
    // The condition is never true, so this just runs for the full three seconds and gives repeated
    // requests time to appear.
    runUntil([] { return false; }, 3);
    EXPECT_EQ(server.count("/icon/Lost.png"), 1) << "asked again after a 404";
    EXPECT_LE(server.count("/icon/Busy.png"), 3) << "a passing failure waits before again";
    server.set("/icon/Busy.png", {200, pngBytes(5, 5), "image/png"});
    ASSERT_TRUE(runUntil([&] { return bool(apps()->huoBaoList[0].picture); }, 70));
    // The width of 5 shows that this is the picture served after the recovery; the other pictures
    // here are 6 wide.
    EXPECT_EQ(apps()->huoBaoList[0].picture->getWidth(), 5);
}

TEST_F(AppManagerTest, OnlyTheNameTheLinkAndThePictureOfAnEntryAreRequired) {
    struct Case {
        const char* entry;
        bool kept;
        bool recommend;
    };
    // Each entry is written without its braces, which are added below. For is_recommend, true and
    // the number 2 count as yes; false, the string "1", null and a missing member count as no.
    // Case E gives the optional members wrong types and must still be kept.
    const Case cases[] = {
        {R"("app_name":"A","app_link":"l?id=a","app_image":"i","is_recommend":true)", true, true},
        {R"("app_name":"B","app_link":"l?id=b","app_image":"i","is_recommend":false)", true, false},
        {R"("app_name":"C","app_link":"l?id=c","app_image":"i","is_recommend":2)", true, true},
        {R"("app_name":"D","app_link":"l?id=d","app_image":"i","is_recommend":"1")", true, false},
        {R"("app_name":"E","app_link":"l?id=e","app_image":"i","ac_image1":null,"ac_image2":7,
            "app_id":"12","is_recommend":null)",
         true, false},
        {R"("app_name":"F","app_link":"l?id=f","app_image":"i")", true, false},
        {R"("app_link":"l?id=g","app_image":"i")", false, false},
        {R"("app_name":"H","app_link":null,"app_image":"i")", false, false},
        {R"("app_name":"I","app_link":"l?id=i","app_image":5)", false, false},
    };
    std::vector<std::string> entries;
    for (const Case& c : cases)
        entries.push_back(std::string("{") + c.entry + "}");
    // An element that is no object at all must be skipped without losing the entries before it.
    entries.push_back("\"not an object\"");
    serveLists(list(entries), list({}), list({}));
    requestAll();
    ASSERT_TRUE(runUntil([&] { return apps()->IsTuiChu; }, 5));
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        if (!c.kept)
            continue;
        // The fixed offset works only for entries that begin with app_name. G begins with
        // app_link, but it is not kept and has been passed over above.
        const std::string name(c.entry + 12, 1);  // the letter after "app_name":"
        const APP_TYPE* a = nullptr;
        // Finds the record by name; the pointer stays null when there is none, and the assertion
        // then ends the test before it is used.
        for (const APP_TYPE& x : apps()->tuiChuList)
            a = x.app_name == name ? &x : a;
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->is_recommend, c.recommend) << name;
        EXPECT_EQ(a->app_image, "i") << name;
        kept.push_back(name);
    }
    EXPECT_EQ(apps()->tuiChuList.size(), kept.size());
    // Records keep the order of the answer, so E follows A, B, C and D at index 4.
    const APP_TYPE& e = apps()->tuiChuList[4];
    ASSERT_EQ(e.app_name, "E");
    EXPECT_EQ(e.ac_image1, "");
    EXPECT_EQ(e.ac_image2, "");
    EXPECT_EQ(e.app_id, 0);
}

TEST_F(AppManagerTest, ListsThatAnswerEmptyStillCountAsAnsweredAndStartThePump) {
    serveLists(list({app("Exit", "market://x?id=e")}), list({app("New", "market://x?id=n")}),
               list({}));
    server.set("/icon/Exit.png", {200, pngBytes(3, 3), "image/png"});
    server.set("/icon/New.png", {200, pngBytes(3, 3), "image/png"});
    requestAll();
    // The Answered flags are waited for rather than IsHuoBao, which an empty answer never sets.
    ASSERT_TRUE(runUntil([&] { return apps()->HuoBaoAnswered && apps()->XinAnswered; }, 5));
    EXPECT_FALSE(apps()->IsHuoBao) << "an empty list stays unfilled";
    ASSERT_TRUE(runUntil(
        [&] {
            const auto& exit = apps()->tuiChuList;
            const auto& fresh = apps()->xinList;
            // The exit list was not part of the first wait, so it may still be empty here and is
            // checked before its first entry is read.
            return !exit.empty() && exit[0].picture && !fresh.empty() && fresh[0].picture;
        },
        5))
        << "the picture pump started without a hot app";
}

TEST_F(AppManagerTest, AFailedListRequestSaysWhichRequestItWasWithTheBytesEscaped) {
    std::vector<std::string> lines;
    const engine::LogLevel level = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Debug);
    // The sink writes into a local vector, so it has to be removed before this test returns. Level
    // and sink are shared by the whole process, which is why the old level is put back too.
    engine::Log::setSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // An escape sequence, a byte that is never valid in UTF-8 and an opened brace: the status is
    // 200, but parsing the body as JSON fails.
    server.set(kNew, {200, std::string("\x1b[2J\xff{nope", 8)});
    apps()->addXinAppHttp();
    runUntil([&] { return !lines.empty() && server.count(kNew) > 0; }, 5);
    engine::Log::setSink({});
    engine::Log::setLevel(level);
    std::string fail;
    for (const std::string& line : lines)
        fail = line.rfind("http fail: ", 0) == 0 ? line : fail;
    EXPECT_NE(fail.find("http_xin_app"), std::string::npos) << fail;
    EXPECT_NE(fail.find("/port/api/appList?type=2"), std::string::npos) << fail;
    EXPECT_EQ(fail.find('\x1b'), std::string::npos) << "raw bytes in the log";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('\xff'), std::string::npos) << line;
}

TEST_F(AppManagerTest, BottomNewIsSpacedOnlyForFifteenOrMoreHotApps) {
    // 14 lies just below the limit for spacing, 15 right on it and 40 well above.
    for (int n : {14, 15, 40}) {
        // Starts each size with a new manager, so indices chosen for the previous list cannot
        // remain. The scene, the director and the service address have to be set up again
        // afterwards.
        GameReset::resetAll();
        scene = engine::Scene::create();
        director->setWinSize(engine::Size(1080, 1920));
        director->runWithScene(scene);
        VexoWebService::setBaseUrl(server.baseUrl());
        serveLists(list({}), list({}), many(n));
        apps()->addHuoBaoAppHttp();
        ASSERT_TRUE(runUntil([&] { return apps()->IsHuoBao; }, 5)) << n;
        const int* b = apps()->Bottom_New;
        for (int i = 1; i < 6; ++i) {
            EXPECT_GE(b[i], 0) << n;
            EXPECT_LT(b[i], n) << n;
        }
        if (n >= 15) {
            for (int i = 0; i < 5; ++i)
                EXPECT_GE(b[i + 1] - b[i], 2) << n;
        }
    }
    GameReset::resetAll();
    director->runWithScene(engine::Scene::create());
    VexoWebService::setBaseUrl(server.baseUrl());
    serveLists(list({}), list({}), list({}));
    // The server outlives the resets and has already counted the rounds above, so only the
    // difference from here on matters.
    const int before = server.count(kHot);
    apps()->addHuoBaoAppHttp();
    ASSERT_TRUE(runUntil(
        [&] {
            // An empty answer leaves IsHuoBao false, so the end is recognised by the request
            // having arrived and nothing being pending any more.
            return server.count(kHot) == before + 1 &&
                   engine::HttpClient::getInstance()->pendingCount() == 0;
        },
        5));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(apps()->Bottom_New[i], -1);
}

TEST_F(AppManagerTest, GetNotGoodIndexSortsAndPointsAtTheCloseNeighbour) {
    // Writes straight into the manager's array, so the result depends on these six numbers and not
    // on random choices.
    int* b = apps()->Bottom_New;
    const int sorted[] = {5, 1, 9, 30, 3, 20};
    std::copy(sorted, sorted + 6, b);
    // 666 is the answer when no two neighbours are too close. After sorting, the smallest step
    // here is 2, from 1 to 3, which is still far enough.
    EXPECT_EQ(apps()->getNotGoodIndex(), 666);
    EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{1, 3, 5, 9, 20, 30}));
    const int close[] = {1, 4, 5, 9, 20, 30};
    std::copy(close, close + 6, b);
    EXPECT_EQ(apps()->getNotGoodIndex(), 2);  // 4 and 5 differ by one: the second
    const int equal[] = {1, 4, 8, 8, 20, 30};
    std::copy(equal, equal + 6, b);
    EXPECT_EQ(apps()->getNotGoodIndex(), 2);  // equal: the first of the pair
}

// One service fails by its status and the other by a body that cannot be parsed. Both must be
// asked again, and both with growing waits.
TEST_F(AppManagerTest, AFailingServiceIsAskedOnlyAHandfulOfTimesAMinute) {
    server.set(kNew, {500, "busy"});
    server.set(kExit, {200, "this is not JSON"});
    apps()->addXinAppHttp();
    apps()->addTuiChuAppHttp();
    runUntil([] { return false; }, 60);
    // Waits of about 1, 2, 4, 8, 16 and 32 s: at most seven requests in a minute.
    EXPECT_GE(server.count(kNew), 3);
    EXPECT_LE(server.count(kNew), 8);
    EXPECT_GE(server.count(kExit), 3);
    EXPECT_LE(server.count(kExit), 8);
    server.set(kNew, {200, list({app("Back", "market://x?id=back")})});
    // The next attempt may be up to a minute away by now, so the limit is longer than the longest
    // wait.
    ASSERT_TRUE(runUntil([&] { return apps()->IsXin; }, 70));
}

// The accepted range is a quarter either side of the doubled wait, with 60 as a hard top. Attempt
// 3 has base 4 and may give 3 to 5 seconds; attempt 7 would have 64, is held at 60 and may give 45
// to 60.
TEST(AppManagerRetry, WaitsDoubleFromAboutOneSecondUpToAMinute) {
    for (int attempt = 1; attempt <= 12; ++attempt) {
        const double base = std::min(60.0, static_cast<double>(1 << std::min(attempt - 1, 10)));
        const double d = AppManager::retryDelay(attempt);
        EXPECT_GE(d, base * 0.75 - 1e-9) << attempt;
        EXPECT_LE(d, std::min(60.0, base * 1.25) + 1e-9) << attempt;
    }
}

TEST_F(AppManagerTest, ThePumpAsksForOnePictureAtATimeFromTheEndOfTheExitList) {
    serveLists(list({app("E1", "market://x?id=e1"), app("E2", "market://x?id=e2"),
                     app("E3", "market://x?id=e3")}),
               list({app("N1", "market://x?id=n1"), app("N2", "market://x?id=n2")}),
               list({app("H1", "market://x?id=h1")}));
    const char* names[] = {"E1", "E2", "E3", "N1", "N2", "H1"};
    for (const char* name : names) {
        server.set(std::string("/icon/") + name + ".png",
                   {200, pngBytes(2, 2), "image/png", true});  // held: the download hangs
    }
    requestAll();
    ASSERT_TRUE(runUntil([&] { return apps()->IsTuiChu && apps()->IsXin && apps()->IsHuoBao; }, 5));
    // While the first download hangs, a second one would have a full second to start and be
    // counted.
    runUntil([] { return false; }, 1);
    int asked = 0;
    for (const char* name : names)
        asked += server.count(std::string("/icon/") + name + ".png");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(server.count("/icon/E3.png"), 1) << "the exit list, from its last entry";
    server.release();
    // H1 comes last in the picture order, so once it has its picture the other five have been
    // dealt with.
    ASSERT_TRUE(runUntil(
        [&] { return apps()->huoBaoList.size() == 1 && apps()->huoBaoList[0].picture; }, 10));
    for (const char* name : names)
        EXPECT_EQ(server.count(std::string("/icon/") + name + ".png"), 1) << name;
}

}  // namespace
