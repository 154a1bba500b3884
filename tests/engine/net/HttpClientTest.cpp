/*
 * Drives HttpClient against a real HTTP server on the loopback interface and checks what reaches
 * the response call-back. A test sends a request, then runs frames until the call-back has filled
 * a Result, because outcomes are delivered during a frame and not from inside send. The fixture
 * owns both the server and the client, and its helpers measure real time, so timeouts and speed
 * limits are checked against the wall clock. Stalled answers stay open until the server is
 * released, which lets tests look at requests still in flight.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/net/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Holds what the call-back saw, copied out so that it can be checked after the response is gone.
// The defaults tell "no call-back yet" from an outcome: status starts at -1, while a request that
// got no HTTP answer reports 0. Counting the calls, instead of keeping a flag, also exposes a
// second delivery.
struct Result {
    int calls = 0;
    bool succeeded = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public enginetest::EngineTest {
  protected:
    void TearDown() override {
        // The call-backs point at Result objects local to the test body, which are gone by now.
        // Requests still open must be cancelled before the base class tears down, or a late
        // delivery would write into dead memory.
        client.cancelAll();
        EngineTest::TearDown();
    }

    // Sends a GET whose outcome lands in `result`.
    void get(const std::string& url, Result* result, const HttpLimits* limits = nullptr,
             const std::string& tag = "test") {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        // Without limits of its own the request falls under the client's defaults, which the
        // default cap test relies on.
        if (limits)
            request->setLimits(*limits);
        // The lambda keeps the bare pointer, so the Result has to outlive the request or its
        // cancellation.
        request->setResponseCallback([result](HttpClient*, HttpResponse* response) {
            ++result->calls;
            result->succeeded = response->isSucceed();
            result->status = response->getResponseCode();
            result->body.assign(response->getResponseData().begin(),
                                response->getResponseData().end());
            result->error = response->getErrorBuffer();
            result->tag = response->getHttpRequest()->getTag();
            result->thread = std::this_thread::get_id();
        });
        client.send(request);
    }

    // Runs frames until `done` holds; false after `seconds` of real time. Between frames it
    // waits on the network (not on a clock), as a headless driver would.
    bool runFramesUntil(const std::function<bool()>& done, double seconds = 10) {
        // The time limit uses the steady clock, because the network runs in real time whatever the
        // test's own clock does.
        const auto start = std::chrono::steady_clock::now();
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
                return false;
            client.waitForActivity(20);
            // Waiting alone delivers nothing; the frame is what runs the call-backs.
            frame();
        }
        return true;
    }

    // Real seconds until `result` has its call-back.
    double secondsUntilDone(Result* result, double limit = 10) {
        // The clock starts after the request was sent, so the result can come out slightly under
        // the true duration. On a time-out the expectation fails but the elapsed time is still
        // returned.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(runFramesUntil([result] { return result->calls > 0; }, limit));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Members are destroyed in reverse order, so the client goes first and its connections are
    // closed before the server stops and joins its thread.
    enginetest::LoopbackServer server;
    HttpClient client;
};

// A loopback port with nobody listening on it.
int closedPort() {
    // Binding to port 0, left by the zeroed address, makes the system pick a free port.
    // getsockname reads that number back, and closing the socket leaves the port without a
    // listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(HttpClientTest, SuccessDeliversStatusAndBodyOnTheGameThreadDuringAFrame) {
    Result result;
    get(server.url("/ok"), &result, nullptr, "http_xin_app");
    EXPECT_EQ(result.calls, 0);  // never from inside send
    // A request counts as pending from send until its call-back has run, so the count is back at 0
    // at the end.
    EXPECT_EQ(client.pendingCount(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return result.calls > 0; }));
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello donut");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.tag, "http_xin_app");
    // The test body plays the game thread here; a call-back made on a network thread would show
    // another id.
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, StatusesOutsideTwoHundredsFailWithTheirStatusAndBody) {
    // The body of an error answer is still delivered, and the error text is built from the status,
    // as in "HTTP status 404".
    const struct {
        const char* path;
        long status;
        const char* body;
    } cases[] = {{"/missing", 404, "no such page"}, {"/fail", 500, "oven on fire"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Result result;
        get(server.url(c.path), &result);
        secondsUntilDone(&result);
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.error, "HTTP status " + std::to_string(c.status));
    }
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithAnErrorText) {
    Result result;
    get("http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", &result);
    secondsUntilDone(&result);
    EXPECT_FALSE(result.succeeded);
    // No HTTP answer arrived, so there is no status to report and the error text carries the
    // reason.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, AStallingServerEndsAtTheTransferTimeout) {
    HttpLimits limits;
    limits.totalTimeout = 0.3;
    Result result;
    get(server.url("/stall"), &result, &limits);
    const double seconds = secondsUntilDone(&result);
    EXPECT_FALSE(result.succeeded);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    // The lower bound sits a little under the 0.3 s limit because the measurement starts after
    // send. The upper one is far below the default of 30 s, which proves that the request's own
    // limit was applied.
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 3.0);
}

TEST_F(HttpClientTest, ABodyLargerThanTheCapIsStoppedWhileReceiving) {
    // The endless body ends only because the client hangs up at the cap.
    for (const char* path : {"/endless", "/big"}) {
        SCOPED_TRACE(path);
        HttpLimits limits;
        // /big announces 5000 bytes up front while /endless sends chunks without a total, so the
        // cap has to hold both with and without a known length.
        limits.maxBodyBytes = 1000;
        Result result;
        get(server.url(path), &result, &limits);
        secondsUntilDone(&result, 5);
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.error, "body larger than 1000 bytes");
        // Part of the body may have been kept, but not more than the cap.
        EXPECT_LE(result.body.size(), 1000u);
    }
}

TEST_F(HttpClientTest, ABodyOfExactlyTheCapIsAccepted) {
    HttpLimits limits;
    // The cap is inclusive: 1000 bytes against a limit of 1000 pass, so the check has to be "more
    // than", not "at least".
    limits.maxBodyBytes = 1000;
    Result result;
    get(server.url("/exact"), &result, &limits);
    secondsUntilDone(&result);
    EXPECT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(result.body.size(), 1000u);
}

TEST_F(HttpClientTest, TheDefaultCapIsOneMebibyte) {
    // 1u << 20 is 1048576, the number that the error text at the end of this test must show.
    EXPECT_EQ(client.getDefaultLimits().maxBodyBytes, 1u << 20);
    EXPECT_EQ(client.getDefaultLimits().connectTimeout, 10);
    EXPECT_EQ(client.getDefaultLimits().totalTimeout, 30);
    EXPECT_EQ(client.getDefaultLimits().lowSpeedBytesPerSecond, 1024);
    EXPECT_EQ(client.getDefaultLimits().lowSpeedSeconds, 15);
    EXPECT_EQ(client.getDefaultLimits().maxRedirects, 3);
    Result result;
    get(server.url("/endless"), &result);
    secondsUntilDone(&result);
    EXPECT_EQ(result.error, "body larger than 1048576 bytes");
}

TEST_F(HttpClientTest, ASlowDripIsAbortedBelowTheLowSpeedLimit) {
    HttpLimits limits;
    limits.lowSpeedBytesPerSecond = 1000;  // the drip gives 80 bytes a second
    // The drip goes on until the server is released, so only the client can end this transfer
    // early. The lower time bound below shows that it watches for about the whole second before
    // giving up.
    limits.lowSpeedSeconds = 1;
    Result result;
    get(server.url("/drip"), &result, &limits);
    const double seconds = secondsUntilDone(&result);
    EXPECT_FALSE(result.succeeded);
    EXPECT_NE(result.error.find("too slow"), std::string::npos) << result.error;
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 4.0);
}

TEST_F(HttpClientTest, AtMostThreeRedirectsAndOnlyToTheWeb) {
    const struct {
        const char* path;
        // The default limit is 3 redirects: /redirect/3 uses exactly three to reach /ok, and
        // /redirect/4 needs one more. /to-ftp stays within the count and fails because of the
        // scheme it leads to.
        bool succeeds;
    } cases[] = {{"/redirect/3", true}, {"/redirect/4", false}, {"/to-ftp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Result result;
        get(server.url(c.path), &result);
        secondsUntilDone(&result);
        EXPECT_EQ(result.succeeded, c.succeeds) << result.error;
        if (c.succeeds)
            EXPECT_EQ(result.body, "hello donut");
        else
            EXPECT_FALSE(result.error.empty());
    }
}

TEST_F(HttpClientTest, AddressesThatAreNotWebAddressesFailAtTheNextFrame) {
    // Two other schemes, an empty address, and one with no scheme at all.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/ok"}) {
        SCOPED_TRACE(url);
        Result result;
        get(url, &result);
        EXPECT_EQ(result.calls, 0);
        // A single frame is enough because the refusal needs no network, yet it still arrives by
        // call-back like any other outcome.
        frame();
        EXPECT_EQ(result.calls, 1);
        EXPECT_FALSE(result.succeeded);
        EXPECT_NE(result.error.find("not an http or https address"), std::string::npos);
    }
}

TEST_F(HttpClientTest, OnlyFailuresThatWouldComeAgainArePermanent) {
    // The cases keep a pointer to this, so it must outlive them. With a cap of 1000 the 5000 bytes
    // of /big fail in the same way on every try.
    HttpLimits small;
    small.maxBodyBytes = 1000;
    const struct {
        std::string url;
        const HttpLimits* limits;
        // Tells whether sending the same request again would be pointless. Timeouts, rate limits,
        // server errors and refused connections may pass, and a success is no failure at all.
        bool permanent;
    } cases[] = {
        {server.url("/missing"), nullptr, true},
        {server.url("/status/403"), nullptr, true},
        {server.url("/status/410"), nullptr, true},
        {server.url("/status/408"), nullptr, false},  // the server timed out
        {server.url("/status/429"), nullptr, false},  // asked too often
        {server.url("/fail"), nullptr, false},
        {server.url("/status/503"), nullptr, false},
        {server.url("/big"), &small, true},
        {"ftp://127.0.0.1/x", nullptr, true},
        {"", nullptr, true},
        {"http://[::1/ok", nullptr, true},  // malformed
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", nullptr, false},
        {server.url("/ok"), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Starts as the opposite of the expected value, so the check cannot pass unless the
        // call-back has set it.
        bool permanent = !c.permanent;
        HttpRequest* request = HttpRequest::create();
        request->setUrl(c.url);
        if (c.limits)
            request->setLimits(*c.limits);
        int calls = 0;
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            ++calls;
            permanent = response->isPermanentFailure();
        });
        client.send(request);
        ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
        EXPECT_EQ(permanent, c.permanent);
    }
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    // Lives outside the first call-back because the second request finishes after that call-back
    // has returned.
    Result second;
    int firstCalls = 0;
    client.get(server.url("/fail"), "first", [&](HttpClient* c, HttpResponse* response) {
        // The client is in the middle of delivering a response here, so send must cope with being
        // entered from a call-back.
        ++firstCalls;
        EXPECT_EQ(c, &client);
        EXPECT_FALSE(response->isSucceed());
        get(server.url("/ok"), &second);  // the retry pattern of the app lists
    });
    ASSERT_TRUE(runFramesUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second.succeeded);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    Result result;
    get(server.url("/stall"), &result);
    // Gives the client one frame with the request open before it is cancelled.
    frame();
    client.cancelAll();
    EXPECT_EQ(client.pendingCount(), 0u);
    // The stalled handler can answer now; if the transfer had survived the cancel, its call-back
    // would show up in the frames that follow.
    server.release();
    advance(0.5);
    EXPECT_EQ(result.calls, 0);
}

TEST_F(HttpClientTest, NoFrameWaitsWhileTwentyRequestsHang) {
    // Sized at once and not grown later: each request holds a pointer to its element, which a
    // reallocation would leave dangling.
    std::vector<Result> results(20);
    for (Result& r : results)
        get(server.url("/stall"), &r);
    // A frame that waited on the network would wait as long as the server stalls (until it is
    // released below). A machine busy with other tests may preempt frames for tens of
    // milliseconds, so the bounds are far above that and far below a wait on the network.
    std::vector<double> steps;
    for (int i = 0; i < 120; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        steps.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    // Of 120 sorted samples this takes index 60. The median judges the typical frame and ignores a
    // few that were preempted; the next two checks bound those.
    const double median = sorted[sorted.size() / 2];
    const auto slow = std::count_if(steps.begin(), steps.end(), [](double s) { return s > 0.050; });
    EXPECT_LT(median, 0.005) << "a typical frame step took " << median * 1000 << " ms";
    // Six of 120 frames is one in twenty.
    EXPECT_LE(slow, 6) << slow << " frame steps took more than 50 ms";
    EXPECT_LT(sorted.back(), 0.500) << "a frame step took " << sorted.back() * 1000 << " ms";
    // Shows that the timings were taken with all twenty requests still open.
    EXPECT_EQ(client.pendingCount(), 20u);
    for (const Result& r : results)
        EXPECT_EQ(r.calls, 0);

    // Once the server answers, all twenty complete.
    server.release();
    ASSERT_TRUE(runFramesUntil([&] { return client.pendingCount() == 0; }, 15));
    for (const Result& r : results)
        EXPECT_TRUE(r.succeeded) << r.error;
}
