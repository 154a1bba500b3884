/*
 * Asks the donut service for its policy text, app lists, pictures and web files, and checks the
 * answers in good order and with each fault switched on. Most tests fill a ServiceOptions, start a
 * RunningService with it, fetch paths with get() and parse the JSON body. The options go in when
 * the service is made, so another set of switches needs another service. Picture drawing, long
 * names, the refusal of a bad web root and the command line are tested by direct calls instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/json/JsonDocument.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/service/RunningService.h"
#include "tools/service/AppCatalog.h"
#include "tools/service/AppPicture.h"

using service::RunningService;

TEST(DonutService, ThePolicyAnswerCarriesHtmlParagraphsBreaksAndEntities) {
    RunningService service;
    auto res = service.get("/port/api/protocal?p_type=1");
    // A result that tests false holds no response, so this must stop the test before res-> is
    // used.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const engine::JsonDocument doc = engine::JsonDocument::parse(res->body);
    ASSERT_TRUE(doc.ok());
    // The policy is HTML carried inside a JSON string, so it is searched only after parsing, when
    // the JSON escapes are gone.
    const std::string html = doc.root()["data"]["p_content"].asString();
    EXPECT_NE(html.find("</p>"), std::string::npos);
    EXPECT_NE(html.find("<br/>"), std::string::npos);
    EXPECT_NE(html.find("&amp;"), std::string::npos);
    EXPECT_NE(html.find("&nbsp;"), std::string::npos);
    // Only a known policy type is answered; another one is a 404, not an empty text.
    EXPECT_EQ(service.get("/port/api/protocal?p_type=2")->status, 404);
}

TEST(DonutService, TheThreeAppListsHaveTheirSizesAndEveryMember) {
    RunningService service;
    // The list types are not consecutive: 1, 2 and 5 exist with 6, 12 and 20 apps, while type 3 is
    // asked for at the end and must be a 404.
    const struct {
        int type;
        size_t apps;
    } cases[] = {{1, 6}, {2, 12}, {5, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto res = service.get("/port/api/appList?type=" + std::to_string(c.type));
        ASSERT_TRUE(res);
        const engine::JsonDocument doc = engine::JsonDocument::parse(res->body);
        const engine::JsonValue apps = doc.root()["data"]["apps"];
        ASSERT_EQ(apps.size(), c.apps);
        for (size_t i = 0; i < apps.size(); ++i) {
            const engine::JsonValue app = apps[i];
            EXPECT_GT(app["app_id"].asInt(), 0);
            EXPECT_FALSE(app["app_name"].asString().empty());
            const std::string link = app["app_link"].asString();
            // Must come before the next check: with no "=", npos + 1 wraps to 0 and substr() would
            // quietly return the whole link.
            ASSERT_NE(link.find('='), std::string::npos);
            // rfind(text, 0) == 0 means "starts with": the part after the first "=" has to begin
            // with the package prefix.
            EXPECT_EQ(link.substr(link.find('=') + 1).rfind("com.quorvel.", 0), 0u);
            // Picture links are absolute and point back at this very service, which lets the
            // picture test cut base() off them.
            EXPECT_EQ(app["app_image"].asString().rfind(service.base() + "/", 0), 0u);
            // Only the type is checked for these three, so an empty string or a 0 would pass.
            EXPECT_TRUE(app["ac_image1"].isString());
            EXPECT_TRUE(app["ac_image2"].isString());
            EXPECT_TRUE(app["is_recommend"].isInteger());
        }
    }
    EXPECT_EQ(service.get("/port/api/appList?type=3")->status, 404);
}

TEST(DonutService, AppPicturesAreServedAsPng) {
    RunningService service;
    auto list = service.get("/port/api/appList?type=2");
    const engine::JsonDocument doc = engine::JsonDocument::parse(list->body);
    for (const char* member : {"app_image", "ac_image1", "ac_image2"}) {
        // size_t{0} can only be an index, whereas a bare 0 would also convert to a null pointer.
        const std::string url = doc.root()["data"]["apps"][size_t{0}][member].asString();
        // get() takes a path, so the service's own address is cut from the front and
        // "/port/images/..." is left.
        auto res = service.get(url.substr(service.base().size()));
        ASSERT_TRUE(res) << url;
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(res->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_EQ(service.get("/port/images/app_999.png")->status, 404);
}

TEST(DonutService, AppPicturesHaveSmoothEdges) {
    // Across the middle row the ring's edge crosses pixels partly: those are partly covered
    // (icons: partly transparent; banners: a mix of ring and sky), not all or nothing.
    struct Case {
        service::AppPicture::Kind kind;
        int channel;  // what shows the coverage: alpha for an icon, green for a banner
    };
    for (const Case c :
         {Case{service::AppPicture::Kind::Icon, 3}, Case{service::AppPicture::Kind::Banner1, 1}}) {
        const service::AppPicture::Pixels p = service::AppPicture::draw(7, c.kind);
        // Four bytes per pixel, which the offsets below rely on: pixel x of the row starts at row
        // + x * 4, and the channel is added to that.
        ASSERT_EQ(p.rgba.size(), size_t(p.width) * size_t(p.height) * 4);
        // Both ends of the row show the sky (or nothing); the ring's edges lie between.
        const size_t row = size_t(p.height / 2) * size_t(p.width) * 4;
        // The leftmost pixel of the middle row, which lies outside the ring.
        const int outside = p.rgba[row + size_t(c.channel)];
        // A set, so that a shade counts once however many pixels have it.
        std::set<int> values;
        for (int x = 0; x < p.width; ++x)
            values.insert(p.rgba[row + size_t(x) * 4 + size_t(c.channel)]);
        // Samples the ring a quarter of the height left of the centre. In a picture of 400 × 200
        // that is x = 200 - 50 = 150; going by the height makes it fit wide banners and square
        // icons alike.
        const int ring = p.rgba[row + size_t(p.width / 2 - p.height / 4) * 4 + size_t(c.channel)];
        // With equal values nothing could lie between them, and the count below would say nothing
        // about the edges.
        ASSERT_NE(ring, outside);
        // Counts the shades strictly between the two, whichever is the larger. With 0 outside, 255
        // on the ring and the set {0, 90, 170, 255} it is 2; a hard edge would give 0.
        int between = 0;
        for (const int v : values)
            between += v > std::min(ring, outside) && v < std::max(ring, outside) ? 1 : 0;
        EXPECT_GE(between, 2);
    }
}

TEST(DonutService, FaultSwitchesBreakTheAnswersAsAsked) {
    {
        service::ServiceOptions options;
        // A rate of 1 leaves nothing to chance, so a single request is enough.
        options.failRate = 1;
        RunningService service(options);
        EXPECT_EQ(service.get("/port/api/appList?type=1")->status, 500);
    }
    {
        service::ServiceOptions options;
        options.malformed = true;
        RunningService service(options);
        auto res = service.get("/port/api/appList?type=1");
        ASSERT_TRUE(res);
        // The fault is in the body alone: the status still says success, so a client can notice it
        // only by parsing.
        EXPECT_EQ(res->status, 200);
        EXPECT_FALSE(engine::JsonDocument::parse(res->body).ok());
    }
    {
        service::ServiceOptions options;
        options.truncated = true;
        RunningService service(options);
        auto res = service.get("/port/api/protocal?p_type=1");
        // A cut answer may show up as a failed request, another status or text that does not
        // parse, and each of these is accepted. Only a whole, good answer is wrong. The test of
        // res comes first because it may hold no response.
        EXPECT_FALSE(res && res->status == 200 &&
                     engine::JsonDocument::parse(res->body).ok());  // cut short
    }
}

TEST(DonutService, PictureSwitchesBreakOnlyThePictures) {
    using Fault = service::ServiceOptions::PictureFault;
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    // Each row gives a fault, the ids of the apps whose pictures are missing, and what then comes
    // back for app 1 and app 2. Watching two apps shows that a missing picture hits only its own
    // app, while a fault hits both.
    const struct {
        const char* what;
        Fault fault;
        std::vector<int> missing;
        int app1Status, app2Status;
        bool app2Png;
        size_t app2MinBytes;
    } cases[] = {
        {"none", Fault::None, {}, 200, 200, true, 100},
        {"fail", Fault::Fail, {}, 500, 500, false, 0},
        {"undecodable", Fault::Undecodable, {}, 200, 200, false, 1},
        {"oversized", Fault::Oversized, {}, 200, 200, true, 1000},
        {"one missing", Fault::None, {1}, 404, 200, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service::ServiceOptions options;
        options.pictureFault = c.fault;
        options.missingPictures = c.missing;
        RunningService service(options);
        EXPECT_EQ(service.get("/port/images/app_1.png")->status, c.app1Status);
        // The other picture of app 1 shares the fate of its icon.
        EXPECT_EQ(service.get("/port/images/app_1_ac1.png")->status, c.app1Status);
        auto second = service.get("/port/images/app_2.png");
        ASSERT_TRUE(second);
        EXPECT_EQ(second->status, c.app2Status);
        // Compared with the flag, not just required: "undecodable" answers 200 with a body that
        // must not start like a PNG.
        EXPECT_EQ(second->body.rfind(png, 0) == 0, c.app2Png);
        EXPECT_GE(second->body.size(), c.app2MinBytes);
        auto list = service.get("/port/api/appList?type=1");
        EXPECT_EQ(list->status, 200);
        // The list keeps its 6 apps under each fault, so an app whose picture is missing is still
        // listed.
        EXPECT_EQ(engine::JsonDocument::parse(list->body).root()["data"]["apps"].size(), 6u);
    }
    service::ServiceOptions options;
    options.pictureFault = Fault::Oversized;
    RunningService service(options);
    const std::string body = service.get("/port/images/app_3.png")->body;
    // The header's height ends at byte 23, so the reads below need at least 24 bytes.
    ASSERT_GE(body.size(), 24u);
    // The PNG header's width and height (big-endian, from byte 16).
    auto side = [&](size_t at) {
        // The casts to uint8_t keep bytes from 0x80 up from turning negative before the shift. For
        // 2048 the four bytes are 0, 0, 8, 0, and 8 << 8 = 2048.
        return (uint8_t(body[at]) << 24) | (uint8_t(body[at + 1]) << 16) |
               (uint8_t(body[at + 2]) << 8) | uint8_t(body[at + 3]);
    };
    EXPECT_EQ(side(16), 2048);
    EXPECT_EQ(side(20), 2048);
}

TEST(DonutService, AnEmptyListAndALongPolicyAreServedOnRequest) {
    service::ServiceOptions options;
    // Empties list 5 alone; list 2 is read below to show that it keeps its 12 apps.
    options.emptyLists = {5};
    options.policyWords = 10000;
    RunningService service(options);
    auto hot = engine::JsonDocument::parse(service.get("/port/api/appList?type=5")->body);
    ASSERT_TRUE(hot.ok());
    // An empty list is still an array, not a missing member.
    EXPECT_TRUE(hot.root()["data"]["apps"].isArray());
    EXPECT_EQ(hot.root()["data"]["apps"].size(), 0u);
    auto fresh = engine::JsonDocument::parse(service.get("/port/api/appList?type=2")->body);
    EXPECT_EQ(fresh.root()["data"]["apps"].size(), 12u);
    auto policy = engine::JsonDocument::parse(service.get("/port/api/protocal?p_type=1")->body);
    const std::string html = policy.root()["data"]["p_content"].asString();
    // A word is a run of the letters a to z, counted at its first letter. A leading capital does
    // not matter: "The" counts once, through "he".
    size_t words = 0;
    bool inWord = false;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<' || html[i] == '&') {  // markup is no word
            const size_t end = html.find(html[i] == '<' ? '>' : ';', i);
            // Goes to the closing character, and the loop's ++i steps past it, so the letters of
            // "br" or "nbsp" are not counted. Markup also ends a word: "end</p><p>next" makes two.
            i = end;
            inWord = false;
            continue;
        }
        const bool letter = html[i] >= 'a' && html[i] <= 'z';
        words += letter && !inWord ? 1 : 0;
        inWord = letter;
    }
    EXPECT_EQ(words, 10000u);
    // A long policy is still split into paragraphs and lines, not one endless run of words.
    EXPECT_NE(html.find("</p><p>"), std::string::npos);
    EXPECT_NE(html.find("<br/>"), std::string::npos);
}

TEST(DonutService, LongNamesAreServedOnRequestEachStillItsOwn) {
    // Code points of UTF-8 text.
    auto characters = [](const std::string& text) {
        // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "è" is C3 A8:
        // the first byte counts, the second does not, which makes one character.
        size_t n = 0;
        for (const char c : text)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return n;
    };
    // One length slightly above a usual name and one far beyond it; both must be met exactly, in
    // characters and not in bytes.
    for (const int length : {24, 5000}) {
        SCOPED_TRACE(length);
        service::ServiceOptions options;
        options.nameLength = length;
        RunningService service(options);
        // The same list straight from the catalogue with its ordinary names. It is compared index
        // by index, so the service has to keep the catalogue's order.
        std::vector<service::AppCatalog::App> plain;
        ASSERT_TRUE(service::AppCatalog::list(5, &plain));
        const engine::JsonDocument doc =
            engine::JsonDocument::parse(service.get("/port/api/appList?type=5")->body);
        const engine::JsonValue apps = doc.root()["data"]["apps"];
        ASSERT_EQ(apps.size(), plain.size());
        for (size_t i = 0; i < apps.size(); ++i) {
            const std::string name = apps[i]["app_name"].asString();
            EXPECT_EQ(characters(name), size_t(length)) << name.substr(0, 40);
            // Each begins with its own name, so the game can still tell them apart.
            EXPECT_EQ(name.rfind(plain[i].name + " ", 0), 0u) << name.substr(0, 40);
        }
    }
    // A name longer than asked for stays whole; the words carry characters of two bytes.
    EXPECT_EQ(service::AppCatalog::longName("Sprinkle Stack", 5), "Sprinkle Stack");
    // "Pie Deluxe Crèm" is 15 characters but 16 bytes. The cut may fall inside a word, but it
    // counts characters, so it does not split the "è".
    EXPECT_EQ(service::AppCatalog::longName("Pie", 15), "Pie Deluxe Cr\xC3\xA8m");
}

// Half of 100 requests should fail. For independent draws the standard deviation is 5, so the
// bounds of 30 and 70 lie four deviations from 50 and chance alone hardly ever reaches them.
TEST(DonutService, AFailRateFailsAboutThatShareOfRequests) {
    service::ServiceOptions options;
    options.failRate = 0.5;
    RunningService service(options);
    int failures = 0;
    for (int i = 0; i < 100; ++i)
        failures += service.get("/port/api/appList?type=1")->status == 500 ? 1 : 0;
    EXPECT_GT(failures, 30);
    EXPECT_LT(failures, 70);
}

TEST(DonutService, AWebRootIsServedBesideTheRoutesWithItsTypesAndIsolationHeaders) {
    // Made before the service and so destroyed after it: the files stay in place as long as they
    // can be asked for.
    testsupport::TempFolder folder;
    folder.write("index.html", "<!doctype html><title>donut</title>");
    // The length has to be given, since the text starts with a zero byte and would otherwise
    // become an empty string.
    folder.write("donut.wasm", std::string("\0asm\1\0\0\0", 8));
    folder.write("donut.js", "var Module;");
    folder.write("donut.data", "pack");
    service::ServiceOptions options;
    options.webRoot = folder.path();
    RunningService service(options);
    // "/" must answer with the type of the index page, and ".data" gets the general type for
    // bytes.
    const struct {
        const char* path;
        const char* type;
    } files[] = {{"/", "text/html; charset=utf-8"},
                 {"/index.html", "text/html; charset=utf-8"},
                 {"/donut.wasm", "application/wasm"},
                 {"/donut.js", "text/javascript; charset=utf-8"},
                 {"/donut.data", "application/octet-stream"}};
    for (const auto& f : files) {
        auto res = service.get(f.path);
        ASSERT_TRUE(res) << f.path;
        EXPECT_EQ(res->status, 200) << f.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), f.type) << f.path;
        // Browsers isolate a page only when it comes with both this header and the next, and
        // shared memory between threads depends on that isolation.
        EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << f.path;
        EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << f.path;
        // "no-cache" lets a browser keep a copy but makes it ask again before using it, so a
        // rebuilt file is picked up.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << f.path;
    }
    // All eight bytes arrive, so the zeros in the file do not cut the body short.
    EXPECT_EQ(service.get("/donut.wasm")->body.size(), 8u);
    // The routes answer on the same origin, isolated too, and a missing file is still a 404.
    auto policy = service.get("/port/api/protocal?p_type=1");
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->status, 200);
    EXPECT_EQ(policy->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(service.get("/donut.worker.js")->status, 404);
    // A path that climbs above the web root is a 404 like a missing file.
    EXPECT_EQ(service.get("/../main.cpp")->status, 404);
}

TEST(DonutService, AWebRootThatIsNoFolderIsRefusedAndWithoutOneNoFileIsServed) {
    testsupport::TempFolder folder;
    service::ServiceOptions options;
    // file() only puts the path together, so nothing exists there.
    options.webRoot = folder.file("missing");
    httplib::Server server;
    // Built by hand on a server that never listens, because the refusal is the return value of
    // install().
    service::ServiceRoutes routes(options, "http://127.0.0.1:1");
    EXPECT_FALSE(routes.install(server));

    folder.write("index.html", "<!doctype html>");
    RunningService plain;
    auto res = plain.get("/index.html");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // Without a web root the isolation headers are left out as well, so they belong to serving the
    // web files.
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "");
}

TEST(ServiceOptions, ParsesTheSwitchesAndRejectsBadValues) {
    const char* good[] = {"donut-service", "--port",     "0",  "--fail-rate",
                          "0.25",          "--delay-ms", "40", "--malformed",
                          "--truncate",    "--seed",     "9"};
    service::ServiceOptions o;
    std::string error;
    // The count includes the program name and has to match the array: 11 entries here.
    // "--malformed" and "--truncate" take no value, so the next entry is a switch again. The cast
    // only fits the parameter's type.
    ASSERT_TRUE(service::ServiceOptions::parse(11, const_cast<char**>(good), &o, &error)) << error;
    // Port 0 is a valid value and must be kept, not taken for a missing one.
    EXPECT_EQ(o.port, 0);
    EXPECT_DOUBLE_EQ(o.failRate, 0.25);
    EXPECT_EQ(o.delayMs, 40);
    EXPECT_TRUE(o.malformed);
    EXPECT_TRUE(o.truncated);
    EXPECT_EQ(o.seed, 9u);
    // In turn: a switch standing where the value belongs, a number above the highest port 65535, a
    // negative number, and no number at all.
    for (const char* bad : {"--port=1", "70000", "-1", "x"}) {
        const char* argv[] = {"donut-service", "--port", bad};
        EXPECT_FALSE(service::ServiceOptions::parse(3, const_cast<char**>(argv), &o, &error));
    }
    // A rate is a share of the requests, so it cannot exceed 1.
    const char* rate[] = {"donut-service", "--fail-rate", "1.5"};
    EXPECT_FALSE(service::ServiceOptions::parse(3, const_cast<char**>(rate), &o, &error));
    const char* unknown[] = {"donut-service", "--wifi"};
    EXPECT_FALSE(service::ServiceOptions::parse(2, const_cast<char**>(unknown), &o, &error));

    const char* faults[] = {"donut-service",
                            "--picture-fault",
                            "oversized",
                            "--missing-picture",
                            "3",
                            "--missing-picture",
                            "12",
                            "--empty-list",
                            "5",
                            "--policy-words",
                            "10000",
                            "--name-length",
                            "5000"};
    // Thirteen entries, again with the program name.
    ASSERT_TRUE(service::ServiceOptions::parse(13, const_cast<char**>(faults), &o, &error))
        << error;
    EXPECT_EQ(o.pictureFault, service::ServiceOptions::PictureFault::Oversized);
    // A repeated switch adds to the list in the order given; the second one does not replace the
    // first.
    EXPECT_EQ(o.missingPictures, (std::vector<int>{3, 12}));
    EXPECT_EQ(o.emptyLists, std::vector<int>{5});
    EXPECT_EQ(o.policyWords, 10000);
    EXPECT_EQ(o.nameLength, 5000);
    const char* root[] = {"donut-service", "--web-root", "build/web/bin"};
    ASSERT_TRUE(service::ServiceOptions::parse(3, const_cast<char**>(root), &o, &error)) << error;
    EXPECT_EQ(o.webRoot, "build/web/bin");
    // Values just outside what is allowed or known: app ids start above 0, list 3 does not exist,
    // and word counts and name lengths are bounded at both ends. A name length of 20001 is refused
    // while 5000 passed above.
    const std::pair<const char*, const char*> refused[] = {
        {"--picture-fault", "broken"}, {"--missing-picture", "0"},
        {"--empty-list", "3"},         {"--policy-words", "0"},
        {"--policy-words", "2000000"}, {"--name-length", "0"},
        {"--name-length", "20001"},    {"--web-root", ""}};
    for (const auto& [name, value] : refused) {
        const char* argv[] = {"donut-service", name, value};
        EXPECT_FALSE(service::ServiceOptions::parse(3, const_cast<char**>(argv), &o, &error))
            << name << " " << value;
    }
}
