/*
 * Answers the HTTP requests of donut-service, with faults mixed in as the options ask. install
 * registers the handlers; each picks a status and body and passes them to answer, which applies
 * delay, drawn failure, malformed text and truncation in that order. Files of the web root are
 * sent by httplib itself and skip answer. Handlers run on the server's threads and capture this,
 * so the object must live until the server has stopped; they only read the options, and the random
 * generator they share is guarded by a mutex.
 */
#include "tools/service/ServiceRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "tools/service/AppCatalog.h"
#include "tools/service/AppPicture.h"
#include "tools/service/PngEncoder.h"
#include "tools/service/PrivacyPolicy.h"

namespace service {

namespace {

const char* kJson = "application/json; charset=utf-8";

// The message goes in unescaped, so it must hold no quote or backslash; the callers pass plain
// literals.
std::string errorJson(int code, const char* message) {
    return std::string("{\"code\":") + std::to_string(code) + ",\"msg\":\"" + message +
           "\",\"data\":{}}";
}

// A picture larger than the game takes (2048 × 2048, one colour), made once.
const std::string& oversizedPng() {
    // Initialising a local static is thread-safe: the first request builds the PNG while others
    // wait for it. The 16 MB of raw pixels are freed when the lambda returns, and only the encoded
    // bytes stay.
    static const std::string png = [] {
        constexpr int kSide = 2048;
        std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 240;
            rgba[i + 1] = 170;
            rgba[i + 2] = 90;
            rgba[i + 3] = 255;
        }
        return PngEncoder::encode(kSide, kSide, rgba);
    }();
    return png;
}

bool listed(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

ServiceRoutes::ServiceRoutes(const ServiceOptions& options, std::string baseUrl)
    : options_(options), baseUrl_(std::move(baseUrl)), random_(options.seed) {}

// The draw lies in [0, 1), so a rate of 1 fails every request and at 0.25 a draw of 0.1 fails
// while 0.6 passes. With a rate of 0 nothing is drawn.
bool ServiceRoutes::drawFailure() {
    if (options_.failRate <= 0)
        return false;
    // Each draw changes the generator's state, and handlers may run at the same time.
    std::lock_guard<std::mutex> lock(mutex_);
    return std::uniform_real_distribution<double>(0, 1)(random_) < options_.failRate;
}

void ServiceRoutes::answer(httplib::Response& res, int status, const std::string& body,
                           const std::string& contentType) {
    if (options_.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
    // A drawn failure replaces any answer, a 404 or a picture included, and is sent whole: it
    // returns before the malformed and truncated switches.
    if (drawFailure()) {
        res.status = 500;
        res.set_content(errorJson(500, "the fryer is out of order (fault switch)"), kJson);
        return;
    }
    std::string text = body;
    // Status and content type stay as they were, so only the body gives the fault away. The empty
    // app list, for example, is cut to {"code":0,"msg":"success with its string still open.
    if (options_.malformed) {
        // Cut inside the first value: no JSON reader accepts it, no PNG reader either.
        text = contentType == "image/png" ? std::string("not a picture") : body.substr(0, 24);
    }
    res.status = status;
    if (!options_.truncated) {
        res.set_content(text, contentType.c_str());
        return;
    }
    // The full length is declared, half of it is sent, then the connection ends.
    auto shared = std::make_shared<std::string>(std::move(text));
    // httplib calls the provider after answer has returned, when the local text is gone, so the
    // lambda shares ownership of the body. For 100 bytes the first call has offset 0 and writes
    // 50; returning false then makes httplib give up the rest.
    res.set_content_provider(shared->size(), contentType.c_str(),
                             [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                 const size_t half = shared->size() / 2;
                                 // Both are unsigned, so half - offset would wrap round if offset
                                 // were past half.
                                 if (offset < half)
                                     sink.write(shared->data() + offset, half - offset);
                                 return false;
                             });
}

// httplib looks for a mounted file before it tries the Get handlers, so an index.html in the
// folder takes the place of the text at "/".
bool ServiceRoutes::serveWebRoot(httplib::Server& server) {
    // The game's web build runs threads on shared memory, which browsers give only to a page
    // that is cross-origin isolated: every answer of this origin says so (the routes' too, since
    // the page fetches them).
    server.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                                {"Cross-Origin-Embedder-Policy", "require-corp"},
                                {"Cross-Origin-Resource-Policy", "same-origin"}});
    // The types browsers insist on (a module compiled while it streams needs application/wasm).
    const std::pair<const char*, const char*> kTypes[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"wasm", "application/wasm"},
        {"data", "application/octet-stream"},
        {"json", "application/json; charset=utf-8"},
        {"png", "image/png"},
        {"ico", "image/x-icon"}};
    for (const auto& [extension, type] : kTypes)
        server.set_file_extension_and_mimetype_mapping(extension, type);
    // A rebuilt game is fetched again rather than taken from the browser's cache.
    server.set_file_request_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
    });
    return server.set_mount_point("/", options_.webRoot);
}

bool ServiceRoutes::install(httplib::Server& server) {
    if (options_.verbose) {
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.target.c_str(),
                         res.status);
        });
    }
    server.Get("/port/api/protocal", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("p_type") != "1") {
            answer(res, 404, errorJson(404, "unknown p_type"), kJson);
            return;
        }
        if (options_.policyWords > 0) {
            answer(res, 200,
                   PrivacyPolicy::answerJson(PrivacyPolicy::longHtml(options_.policyWords)), kJson);
            return;
        }
        answer(res, 200, PrivacyPolicy::answerJson(), kJson);
    });
    server.Get("/port/api/appList", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_param_value("type");
        std::vector<AppCatalog::App> apps;
        // The length test comes first, so type[0] is read only when there is one character, and
        // "12" is not taken for list 1. A letter gives a number no list has: 'x' becomes 72. The
        // apps filled in here serve only as this check; listJson makes the answer.
        if (type.size() != 1 || !AppCatalog::list(type[0] - '0', &apps)) {
            answer(res, 404, errorJson(404, "unknown list type"), kJson);
            return;
        }
        if (listed(options_.emptyLists, type[0] - '0')) {
            answer(res, 200, R"({"code":0,"msg":"success","data":{"apps":[]}})", kJson);
            return;
        }
        answer(res, 200, AppCatalog::listJson(type[0] - '0', baseUrl_, options_.nameLength), kJson);
    });
    // At most three digits keep stoi within int. For app_7_ac1.png the groups are "7" and "_ac1";
    // without a suffix the second group is empty, which selects the icon below.
    server.Get(R"(/port/images/app_(\d{1,3})(_ac1|_ac2)?\.png)", [this](const httplib::Request& req,
                                                                        httplib::Response& res) {
        const int id = std::stoi(req.matches[1]);
        const std::string suffix = req.matches[2];
        if (id < 1 || id > static_cast<int>(AppCatalog::allApps().size())) {
            answer(res, 404, errorJson(404, "no such app"), kJson);
            return;
        }
        // Tested ahead of pictureFault, so a missing picture stays a 404 under every picture
        // fault.
        if (listed(options_.missingPictures, id)) {
            answer(res, 404, errorJson(404, "no such picture (fault switch)"), kJson);
            return;
        }
        switch (options_.pictureFault) {
            case ServiceOptions::PictureFault::Fail:
                answer(res, 500, errorJson(500, "pictures are out (fault switch)"), kJson);
                return;
            case ServiceOptions::PictureFault::Undecodable:
                answer(res, 200, "these bytes are no picture", "image/png");
                return;
            case ServiceOptions::PictureFault::Oversized:
                answer(res, 200, oversizedPng(), "image/png");
                return;
            case ServiceOptions::PictureFault::None:
                break;
        }
        const AppPicture::Kind kind = suffix == "_ac1"   ? AppPicture::Kind::Banner1
                                      : suffix == "_ac2" ? AppPicture::Kind::Banner2
                                                         : AppPicture::Kind::Icon;
        answer(res, 200, AppPicture::png(id, kind), "image/png");
    });
    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, "donut-service: the local stand-in for the maker's web service\n",
               "text/plain; charset=utf-8");
    });
    // Without a web root the isolation headers are not set and the result is true.
    return options_.webRoot.empty() || serveWebRoot(server);
}

}  // namespace service
