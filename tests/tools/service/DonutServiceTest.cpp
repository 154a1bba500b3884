#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <thread>

#include "engine/json/JsonDocument.h"
#include "tools/service/ServiceOptions.h"
#include "tools/service/ServiceRoutes.h"

namespace {

// The service's routes on a free loopback port for one test.
class RunningService {
  public:
    explicit RunningService(const service::ServiceOptions& options = {}) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        routes_ = std::make_unique<service::ServiceRoutes>(options, base());
        routes_->install(server_);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~RunningService() {
        server_.stop();
        thread_.join();
    }
    RunningService(const RunningService&) = delete;
    RunningService& operator=(const RunningService&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Result get(const std::string& path) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(path.c_str());
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::unique_ptr<service::ServiceRoutes> routes_;
    std::thread thread_;
};

}  // namespace

TEST(DonutService, ThePolicyAnswerCarriesHtmlParagraphsBreaksAndEntities) {
    RunningService service;
    auto res = service.get("/port/api/protocal?p_type=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const engine::JsonDocument doc = engine::JsonDocument::parse(res->body);
    ASSERT_TRUE(doc.ok());
    const std::string html = doc.root()["data"]["p_content"].asString();
    EXPECT_NE(html.find("</p>"), std::string::npos);
    EXPECT_NE(html.find("<br/>"), std::string::npos);
    EXPECT_NE(html.find("&amp;"), std::string::npos);
    EXPECT_NE(html.find("&nbsp;"), std::string::npos);
    EXPECT_EQ(service.get("/port/api/protocal?p_type=2")->status, 404);
}

TEST(DonutService, TheThreeAppListsHaveTheirSizesAndEveryMember) {
    RunningService service;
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
            ASSERT_NE(link.find('='), std::string::npos);
            EXPECT_EQ(link.substr(link.find('=') + 1).rfind("com.quorvel.", 0), 0u);
            EXPECT_EQ(app["app_image"].asString().rfind(service.base() + "/", 0), 0u);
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
        const std::string url = doc.root()["data"]["apps"][size_t{0}][member].asString();
        auto res = service.get(url.substr(service.base().size()));
        ASSERT_TRUE(res) << url;
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(res->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_EQ(service.get("/port/images/app_999.png")->status, 404);
}

TEST(DonutService, FaultSwitchesBreakTheAnswersAsAsked) {
    {
        service::ServiceOptions options;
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
        EXPECT_EQ(res->status, 200);
        EXPECT_FALSE(engine::JsonDocument::parse(res->body).ok());
    }
    {
        service::ServiceOptions options;
        options.truncated = true;
        RunningService service(options);
        auto res = service.get("/port/api/protocal?p_type=1");
        EXPECT_FALSE(res && res->status == 200 &&
                     engine::JsonDocument::parse(res->body).ok());  // cut short
    }
}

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

TEST(ServiceOptions, ParsesTheSwitchesAndRejectsBadValues) {
    const char* good[] = {"donut-service", "--port",     "0",  "--fail-rate",
                          "0.25",          "--delay-ms", "40", "--malformed",
                          "--truncate",    "--seed",     "9"};
    service::ServiceOptions o;
    std::string error;
    ASSERT_TRUE(service::ServiceOptions::parse(11, const_cast<char**>(good), &o, &error)) << error;
    EXPECT_EQ(o.port, 0);
    EXPECT_DOUBLE_EQ(o.failRate, 0.25);
    EXPECT_EQ(o.delayMs, 40);
    EXPECT_TRUE(o.malformed);
    EXPECT_TRUE(o.truncated);
    EXPECT_EQ(o.seed, 9u);
    for (const char* bad : {"--port=1", "70000", "-1", "x"}) {
        const char* argv[] = {"donut-service", "--port", bad};
        EXPECT_FALSE(service::ServiceOptions::parse(3, const_cast<char**>(argv), &o, &error));
    }
    const char* rate[] = {"donut-service", "--fail-rate", "1.5"};
    EXPECT_FALSE(service::ServiceOptions::parse(3, const_cast<char**>(rate), &o, &error));
    const char* unknown[] = {"donut-service", "--wifi"};
    EXPECT_FALSE(service::ServiceOptions::parse(2, const_cast<char**>(unknown), &o, &error));
}
