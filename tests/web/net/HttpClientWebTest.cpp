// The HTTP client's interface tests for its browser backend: a wasm program that runs in the
// page, against donut-service on the page's own origin, and writes one console line per case
// ("web-test ok NAME" or "web-test FAILED NAME: why") and a last line "web-test done P passed,
// F failed". The browser tests (tests/web/*.test.mjs) start the service with the switches that
// a group of cases needs and pass the group in the address: ?group=plain|slow|faults|big|cut.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "tests/web/support/WebCases.h"

using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

using webtest::Case;
using webtest::Expect;

// What one request's call-back reported. The starting values can be told from real ones: calls
// stays 0 until the call-back runs, and status starts at -1 because 0 is what a refused connection
// gives.
struct Result {
    int calls = 0;
    bool succeeded = false;
    bool permanent = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string tag;
    double at = 0;  // milliseconds since the case started, when the call-back ran
};

// Set in main before the cases run. The cases run from animation frames after main has returned,
// so this pointer and the two addresses below have to outlive main.
HttpClient* client = nullptr;
std::string origin;      // the service: the page's own origin
std::string closedPort;  // a loopback port nobody listens on

double now() {
    return emscripten_get_now();
}

// Sends one request and returns before its answer. The call-back writes through result, so that
// object must stay alive at the same address until the call-back has run or the request is
// cancelled; the cases pass statics for this. Without limits the client's defaults apply.
void get(const std::string& url, Result* result, const HttpLimits* limits = nullptr,
         const std::string& tag = "test") {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    if (limits)
        request->setLimits(*limits);
    request->setResponseCallback([result](HttpClient*, HttpResponse* response) {
        // A count instead of a flag, so that a second call-back for the same request shows as
        // calls 2 and fails the checks that demand exactly one.
        ++result->calls;
        result->succeeded = response->isSucceed();
        result->permanent = response->isPermanentFailure();
        result->status = response->getResponseCode();
        result->body.assign(response->getResponseData().begin(), response->getResponseData().end());
        result->error = response->getErrorBuffer();
        result->tag = response->getHttpRequest()->getTag();
        // Measured from the start of the case that is running at this moment. That is the sender's
        // own case because main has leftover requests cancelled between cases.
        result->at = webtest::sinceCaseStart();
    });
    client->send(request);
}

// Builds the tail of a failure message, such as: (calls 1, status 404, ok 0, permanent 1, 12
// bytes, error "HTTP status 404"). Only numbers go through the fixed buffer; the error text, whose
// length is not known, is joined as a string.
std::string describe(const Result& r) {
    char text[160];
    std::snprintf(text, sizeof text, " (calls %d, status %ld, ok %d, permanent %d, %zu bytes, ",
                  r.calls, r.status, r.succeeded, r.permanent, r.body.size());
    return text + ("error \"" + r.error + "\")");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The variables of the cases are function statics: the lambdas capture nothing and run after this
// function has returned. The order of the list matters too, since one case uses a body fetched by
// the case before it.
std::vector<Case> plainCases() {
    std::vector<Case> cases;
    static Result ok, status, missing, refused, capped, exact, sized;
    // Starts at a value the check refuses, so the expected 0 can only have been stored by the
    // start step.
    static int callsInsideSend = -1;
    static size_t pendingAfterSend = 0;
    cases.push_back({"SuccessDeliversStatusAndBodyOnTheGameThreadDuringAFrame",
                     [] {
                         get(origin + "/port/api/protocal?p_type=1", &ok, nullptr, "http_xin_app");
                         callsInsideSend = ok.calls;
                         // Read in the same call as the send, before a Director step can deliver
                         // the answer: one request is waiting now, and none may be left when the
                         // check runs.
                         pendingAfterSend = client->pendingCount();
                     },
                     [] { return ok.calls > 0; },
                     [] {
                         Expect e;
                         e.that(callsInsideSend == 0, "called back inside send");
                         e.that(pendingAfterSend == 1, "not pending after send");
                         e.that(ok.calls == 1 && ok.succeeded && ok.status == 200,
                                "no success" + describe(ok));
                         e.that(contains(ok.body, "p_content"), "not the policy: " + ok.body);
                         e.that(ok.error.empty() && ok.tag == "http_xin_app", "error or tag");
                         e.that(client->pendingCount() == 0, "still pending");
                         return e.why;
                     }});
    cases.push_back({"StatusesOutsideTwoHundredsFailWithTheirStatusAndBody",
                     [] {
                         get(origin + "/port/api/protocal?p_type=2", &status);
                         get(origin + "/port/nothing-here", &missing);
                     },
                     [] { return status.calls > 0 && missing.calls > 0; },
                     [] {
                         Expect e;
                         // A 404 counts as permanent, unlike the 500 of the faults group. The
                         // failure must not swallow the body that the service sent with it, which
                         // is looked at next.
                         e.that(!status.succeeded && status.status == 404 &&
                                    status.error == "HTTP status 404" && status.permanent,
                                "404 of a route" + describe(status));
                         e.that(contains(status.body, "unknown p_type"), "no error body");
                         e.that(!missing.succeeded && missing.status == 404 && missing.permanent,
                                "404 of a path" + describe(missing));
                         return e.why;
                     }});
    cases.push_back({"ARefusedConnectionFailsWithAnErrorTextAndMayPassLater",
                     [] { get("http://127.0.0.1:" + closedPort + "/", &refused); },
                     [] { return refused.calls > 0; },
                     [] {
                         Expect e;
                         // Status 0 stands for no HTTP answer. It differs from the initial -1 of
                         // Result, so the call-back must have written it. The failure is not
                         // permanent, because a later try may find the port open.
                         e.that(!refused.succeeded && refused.status == 0 &&
                                    !refused.error.empty() && !refused.permanent,
                                "refusal" + describe(refused));
                         return e.why;
                     }});
    cases.push_back({"ABodyLargerThanTheCapIsStoppedWhileReceiving",
                     [] {
                         static HttpLimits small;
                         // Has an effect only while the policy is longer than 100 bytes, which the
                         // next case verifies with the uncapped copy fetched below.
                         small.maxBodyBytes = 100;
                         get(origin + "/port/api/protocal?p_type=1", &capped, &small);
                         // The policy's own size, for the next case.
                         get(origin + "/port/api/protocal?p_type=1", &sized);
                     },
                     [] { return capped.calls > 0 && sized.calls > 0; },
                     [] {
                         Expect e;
                         // Bytes received before the stop may be handed over, but no more than the
                         // cap: a body of 0 to 100 bytes passes here, one of 101 does not.
                         e.that(!capped.succeeded && capped.error == "body larger than 100 bytes" &&
                                    capped.permanent && capped.body.size() <= 100,
                                "cap" + describe(capped));
                         return e.why;
                     }});
    cases.push_back({"ABodyOfExactlyTheCapIsAccepted",
                     [] {
                         static HttpLimits exactLimits;
                         // Tests the boundary with the size taken from the case before: for a
                         // policy of 640 bytes the cap is 640 too, and a client that stopped at
                         // the cap instead of above it would fail.
                         exactLimits.maxBodyBytes = sized.body.size();
                         get(origin + "/port/api/protocal?p_type=1", &exact, &exactLimits);
                     },
                     [] { return exact.calls > 0; },
                     [] {
                         Expect e;
                         // Comes first because Expect keeps the first failure: when the earlier
                         // fetch brought no body, that is named as the cause instead of a cap
                         // error.
                         e.that(sized.body.size() > 100, "no policy to size the cap by");
                         e.that(exact.succeeded && exact.body.size() == sized.body.size(),
                                "exact cap" + describe(exact));
                         return e.why;
                     }});
    // One slot for each address of the start step, whose loop runs to bad.size(), so the 4 and the
    // address list must change together. The vector must not be resized while requests are
    // pending, since their call-backs hold pointers to its elements.
    static std::vector<Result> bad(4);
    static std::vector<int> badCallsInsideSend;
    // The trailing 2 cuts the case's time from the usual ten seconds to two: these addresses
    // should be turned down without a transfer, so there is no answer to wait for.
    cases.push_back({"AddressesThatAreNotWebAddressesFailAtTheNextFrame",
                     [] {
                         const char* addresses[] = {"", "ftp://127.0.0.1/x", "file:///etc/passwd",
                                                    "javascript:alert(1)"};
                         for (size_t i = 0; i < bad.size(); ++i) {
                             get(addresses[i], &bad[i]);
                             // Stored at once, since a later look could not tell a call-back made
                             // inside send from one made by the next frame.
                             badCallsInsideSend.push_back(bad[i].calls);
                         }
                     },
                     [] {
                         return std::all_of(bad.begin(), bad.end(),
                                            [](const Result& r) { return r.calls; });
                     },
                     [] {
                         Expect e;
                         for (size_t i = 0; i < bad.size(); ++i) {
                             e.that(badCallsInsideSend[i] == 0, "called back inside send");
                             e.that(!bad[i].succeeded && bad[i].permanent &&
                                        contains(bad[i].error, "not an http or https address"),
                                    "bad address" + describe(bad[i]));
                         }
                         return e.why;
                     },
                     2});
    static Result second;
    static int firstCalls = 0;
    cases.push_back({"ACallbackMaySendTheNextRequest",
                     [] {
                         // An address that is turned down without a transfer serves to reach the
                         // call-back quickly. The second request is then sent from inside that
                         // call-back, while the client is still delivering the first answer.
                         client->get("ftp://nowhere", "first", [](HttpClient* c, HttpResponse*) {
                             ++firstCalls;
                             // If the call-back were given another client, the second request
                             // would not be sent and the case would end as not done in 10 s.
                             if (c == client)
                                 get(origin + "/port/api/appList?type=1", &second);
                         });
                     },
                     [] { return second.calls > 0; },
                     [] {
                         Expect e;
                         e.that(firstCalls == 1, "first call-back not once");
                         e.that(second.succeeded && contains(second.body, "apps"),
                                "second" + describe(second));
                         return e.why;
                     }});
    static Result cancelled;
    // Counts frames, as done is asked once a frame: the 31st call gives 31 > 30 and ends the wait.
    // That leaves about half a second, at 60 frames a second, for a stray call-back to show
    // itself.
    static int cancelFrames = 0;
    cases.push_back({"CancelledRequestsNeverCallBack",
                     [] {
                         get(origin + "/port/api/protocal?p_type=1", &cancelled);
                         // Cancels before a Director step has run since the send, so the answer
                         // has had no frame in which to be delivered.
                         client->cancelAll();
                     },
                     [] { return ++cancelFrames > 30; },
                     [] {
                         Expect e;
                         e.that(client->pendingCount() == 0, "still pending");
                         e.that(cancelled.calls == 0, "a cancelled request called back");
                         return e.why;
                     }});
    cases.push_back({"TheDefaultLimitsAreTheGamesOnTheWebToo", [] {}, [] { return true; },
                     [] {
                         const HttpLimits& d = client->getDefaultLimits();
                         Expect e;
                         // 1u << 20 is 1048576, the number spelled out in the error text that the
                         // big group expects, so a new default cap has to be entered in both
                         // places.
                         e.that(d.maxBodyBytes == 1u << 20 && d.connectTimeout == 10 &&
                                    d.totalTimeout == 30 && d.lowSpeedBytesPerSecond == 1024 &&
                                    d.lowSpeedSeconds == 15,
                                "defaults changed");
                         return e.why;
                     }});
    return cases;
}

// Against a service that waits 2 s before every answer.
std::vector<Case> slowCases() {
    // The upper bound of 1900 ms in these checks lies below the 2000 ms that the service waits, so
    // a transfer that lasted until the answer came cannot pass for one ended by its limit.
    std::vector<Case> cases;
    static Result total, connect, slow;
    cases.push_back({"AStallingServerEndsAtTheTransferTimeout",
                     [] {
                         static HttpLimits limits;
                         limits.totalTimeout = 0.3;
                         get(origin + "/port/api/protocal?p_type=1", &total, &limits);
                     },
                     [] { return total.calls > 0; },
                     [] {
                         Expect e;
                         e.that(!total.succeeded && contains(total.error, "timed out") &&
                                    !total.permanent,
                                "time-out" + describe(total));
                         // The limit is 300 ms; the lower bound leaves 50 ms for timer differences
                         // and still catches a request that failed at once.
                         e.that(total.at >= 250 && total.at < 1900,
                                "ended after " + std::to_string(total.at) + " ms");
                         return e.why;
                     }});
    cases.push_back({"NoAnswerWithinTheConnectTimeoutEndsTheTransfer",
                     [] {
                         static HttpLimits limits;
                         // The service is reachable and merely silent, so what this limit cuts
                         // short here is the wait for the answer.
                         limits.connectTimeout = 0.3;
                         get(origin + "/port/api/protocal?p_type=1", &connect, &limits);
                     },
                     [] { return connect.calls > 0; },
                     [] {
                         Expect e;
                         e.that(!connect.succeeded && contains(connect.error, "connect timed out"),
                                "connect" + describe(connect));
                         e.that(connect.at < 1900, "ended after " + std::to_string(connect.at));
                         return e.why;
                     }});
    cases.push_back({"ASlowTransferIsAbortedBelowTheLowSpeedLimit",
                     [] {
                         static HttpLimits limits;
                         // No body arrives while the service waits, so the rate is 0, below 1024
                         // bytes a second, and the limit should strike after its one second. The
                         // check therefore expects an end between 900 and 1900 ms.
                         limits.lowSpeedBytesPerSecond = 1024;
                         limits.lowSpeedSeconds = 1;
                         get(origin + "/port/api/protocal?p_type=1", &slow, &limits);
                     },
                     [] { return slow.calls > 0; },
                     [] {
                         Expect e;
                         e.that(!slow.succeeded && contains(slow.error, "too slow"),
                                "low speed" + describe(slow));
                         e.that(slow.at >= 900 && slow.at < 1900,
                                "ended after " + std::to_string(slow.at) + " ms");
                         return e.why;
                     }});
    // Sized once, before the requests take pointers to its elements.
    static std::vector<Result> hanging(20);
    static std::vector<double> steps;
    cases.push_back({"NoFrameWaitsWhileTwentyRequestsHang",
                     [] {
                         for (auto& r : hanging)
                             get(origin + "/port/api/appList?type=2", &r);
                     },
                     [] {
                         // The case runner has already stepped the Director in this frame. This
                         // second step is made to be timed, so the pause between frames stays out
                         // of the measurement.
                         const double before = now();
                         engine::Director::getInstance()->step(1.0f / 60);
                         steps.push_back(now() - before);
                         // Thirty samples, one a frame, take about half a second at 60 frames a
                         // second, well inside the 2 s for which the service holds its answers.
                         return steps.size() >= 30;
                     },
                     [] {
                         std::vector<double> sorted = steps;
                         std::sort(sorted.begin(), sorted.end());
                         // Of 30 sorted samples this is the one at index 15, so up to 14 slower
                         // steps, whatever else the page was doing, do not fail the case.
                         const double median = sorted[sorted.size() / 2];
                         Expect e;
                         e.that(median < 5,
                                "a typical frame step took " + std::to_string(median) + " ms");
                         // Shows that the steps were timed with all twenty requests still open. It
                         // has to be read before cancelAll, which empties the count.
                         e.that(client->pendingCount() == 20, "the hanging requests ended");
                         client->cancelAll();
                         return e.why;
                     }});
    return cases;
}

// Against a service that answers every route with status 500.
std::vector<Case> faultCases() {
    static Result failed;
    return {{"ServerErrorsFailWithTheirStatusAndMayPassLater",
             [] { get(origin + "/port/api/appList?type=1", &failed); },
             [] { return failed.calls > 0; },
             [] {
                 Expect e;
                 // A server error may be gone at the next try, so it must not be marked permanent,
                 // where a 404 is.
                 e.that(!failed.succeeded && failed.status == 500 &&
                            failed.error == "HTTP status 500" && !failed.permanent,
                        "500" + describe(failed));
                 return e.why;
             }}};
}

// Against a service whose policy is larger than the default cap.
std::vector<Case> bigCases() {
    static Result big;
    return {{"TheDefaultCapIsOneMebibyteAndADeclaredLengthOverItStopsTheBody",
             [] { get(origin + "/port/api/protocal?p_type=1", &big); },
             [] { return big.calls > 0; },
             [] {
                 Expect e;
                 // The request sets no limits of its own, so the number in the text is the
                 // client's default cap, 1024 * 1024 bytes. As in the small cap's case, a partial
                 // body is allowed up to that size.
                 e.that(!big.succeeded && big.error == "body larger than 1048576 bytes" &&
                            big.permanent && big.body.size() <= (1u << 20),
                        "big" + describe(big));
                 return e.why;
             }}};
}

// Against a service that ends every answer halfway.
std::vector<Case> cutCases() {
    static Result cut;
    return {{"AnAnswerCutOffHalfwayFailsAndMayPassLater",
             [] { get(origin + "/port/api/appList?type=5", &cut); }, [] { return cut.calls > 0; },
             [] {
                 Expect e;
                 // The status is left out of the expectation: the answer had begun before it was
                 // cut, so a status may have arrived although the request failed.
                 e.that(!cut.succeeded && !cut.error.empty() && !cut.permanent,
                        "cut" + describe(cut));
                 return e.why;
             }}};
}

}  // namespace

// Arguments: the group, the service's origin and a closed loopback port.
int main(int argc, char** argv) {
    const std::string group = argc > 1 ? argv[1] : "plain";
    origin = argc > 2 ? argv[2] : "";
    closedPort = argc > 3 ? argv[3] : "9";
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    client = HttpClient::getInstance();
    std::vector<Case> cases;
    // A group name that matches none of these leaves the list empty, and the run then ends at its
    // first frame with 0 passed, 0 failed.
    if (group == "plain")
        cases = plainCases();
    else if (group == "slow")
        cases = slowCases();
    else if (group == "faults")
        cases = faultCases();
    else if (group == "big")
        cases = bigCases();
    else if (group == "cut")
        cases = cutCases();
    std::printf("web-test group %s: %zu cases against %s\n", group.c_str(), cases.size(),
                origin.c_str());
    // Only registers the frame function, so main returns before the first case starts. Cancelling
    // after each case keeps a request left over from a timed-out case from writing into its Result
    // later or counting in the next case's pendingCount.
    webtest::runCases(std::move(cases), [] { client->cancelAll(); });
    return 0;
}
