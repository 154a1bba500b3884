// The HTTP client's transfers on the browser's fetch, for the web build.
//
// Each transfer is a fetch() of the page's JavaScript with an AbortController; the JavaScript
// side enforces the limits as the bytes arrive (the declared length, the body cap, the whole
// transfer's time-out, the low-speed rule) and keeps the outcome in a table. The frame hook
// asks that table once a frame which transfers ended, copies their bodies into the game's
// memory and runs their call-backs on the game thread, during that frame. Nothing here waits:
// fetch() answers on the browser's event loop, between frames.
//
// What the browser decides for itself: it follows redirects (up to its own limit of 20, and only
// to web addresses), it picks the proxy, and it tells neither a refused connection from an
// unknown host nor connecting from waiting for the answer, so the connect time-out bounds the
// time until the answer's headers.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebAddress.h"

// clang-format off
EM_JS(int, donut_http_start, (const char* url, double connectMs, double totalMs,
                              double lowBytes, double lowSeconds, double maxBody), {
    var table = Module.donutHttp || (Module.donutHttp = {next: 1, transfers: {}});
    var id = table.next++;
    var t = {done: false, status: 0, error: "", permanent: false, chunks: [], size: 0,
             controller: new AbortController(), timers: []};
    table.transfers[id] = t;
    var end = function(error, permanent) {
        if (t.done) return;
        t.done = true;
        t.error = error;
        t.permanent = !!permanent;
        t.timers.forEach(function(timer) { clearTimeout(timer); clearInterval(timer); });
        if (error) t.controller.abort();
    };
    var headers = false;
    t.timers.push(setTimeout(function() {
        if (!headers) end("connect timed out after " + Math.round(connectMs) + " ms");
    }, connectMs));
    t.timers.push(setTimeout(function() {
        end("timed out after " + Math.round(totalMs) + " ms");
    }, totalMs));
    // Below `lowBytes` a second for `lowSeconds` whole seconds in a row ends the transfer.
    var slow = 0;
    var counted = 0;
    t.timers.push(setInterval(function() {
        slow = t.size - counted < lowBytes ? slow + 1 : 0;
        counted = t.size;
        if (slow >= lowSeconds) end("too slow: below " + lowBytes + " bytes/s for " + slow + " s");
    }, 1000));
    var overflow = function() { end("body larger than " + maxBody + " bytes", true); };
    fetch(UTF8ToString(url), {signal: t.controller.signal, redirect: "follow",
                              credentials: "omit", cache: "no-store"})
        .then(function(response) {
            headers = true;
            t.status = response.status;
            var declared = Number(response.headers.get("Content-Length"));
            if (declared > maxBody) { overflow(); return; }
            if (!response.body) return;
            var reader = response.body.getReader();
            var pump = function() {
                return reader.read().then(function(part) {
                    if (t.done) return;
                    if (part.done) { end("", false); return; }
                    if (t.size + part.value.length > maxBody) {
                        // Keep what fits, as the native client does.
                        t.chunks.push(part.value.subarray(0, maxBody - t.size));
                        t.size = maxBody;
                        overflow();
                        return;
                    }
                    t.chunks.push(part.value);
                    t.size += part.value.length;
                    return pump();
                });
            };
            return pump();
        })
        .then(function() { end("", false); })
        .catch(function(e) {
            end(t.status ? "the answer was cut off: " + e.message
                         : "no answer: " + (e && e.message ? e.message : "network error"));
        });
    return id;
});

// 0 while the transfer runs, 1 when it has ended.
EM_JS(int, donut_http_done, (int id), {
    var t = Module.donutHttp && Module.donutHttp.transfers[id];
    return t && t.done ? 1 : 0;
});

EM_JS(int, donut_http_status, (int id), {
    return Module.donutHttp.transfers[id].status;
});

EM_JS(int, donut_http_permanent, (int id), {
    return Module.donutHttp.transfers[id].permanent ? 1 : 0;
});

EM_JS(double, donut_http_size, (int id), {
    return Module.donutHttp.transfers[id].size;
});

// Copies the body to `out` (room for donut_http_size bytes).
EM_JS(void, donut_http_copy_body, (int id, char* out), {
    var at = out;
    Module.donutHttp.transfers[id].chunks.forEach(function(chunk) {
        HEAPU8.set(chunk, at);
        at += chunk.length;
    });
});

// The error text, malloc'ed ("" when none); the caller frees it.
EM_JS(char*, donut_http_error, (int id), {
    var text = Module.donutHttp.transfers[id].error;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});

// Forgets the transfer; one still running is aborted and never reports.
EM_JS(void, donut_http_forget, (int id), {
    var table = Module.donutHttp;
    var t = table && table.transfers[id];
    if (!t) return;
    if (!t.done) {
        t.done = true;
        t.timers.forEach(function(timer) { clearTimeout(timer); clearInterval(timer); });
        t.controller.abort();
    }
    delete table.transfers[id];
});
// clang-format on

namespace engine {

namespace {}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        RefPtr<HttpRequest> request;
        int id = 0;  // the JavaScript side's transfer; 0 when it never started
        size_t maxBody = 0;
        std::string startError;   // set when the transfer could not start
        bool badAddress = false;  // it never can: the address is no web address
    };
    struct Done {
        RefPtr<HttpRequest> request;
        RefPtr<HttpResponse> response;
    };

    std::vector<std::unique_ptr<Transfer>> transfers;

    void start(Transfer& t, const HttpLimits& limits) {
        const std::string& url = t.request->getUrl();
        if (!isWebAddress(url)) {
            t.startError = "not an http or https address: \"" + url + "\"";
            t.badAddress = true;
            return;
        }
        t.maxBody = limits.maxBodyBytes;
        t.id = donut_http_start(url.c_str(), std::max(1.0, limits.connectTimeout * 1000),
                                std::max(1.0, limits.totalTimeout * 1000),
                                static_cast<double>(limits.lowSpeedBytesPerSecond),
                                static_cast<double>(limits.lowSpeedSeconds),
                                static_cast<double>(limits.maxBodyBytes));
    }

    bool ended(const Transfer& t) const { return !t.startError.empty() || donut_http_done(t.id); }

    RefPtr<HttpResponse> finish(Transfer& t) {
        if (!t.startError.empty())
            return makeRef<HttpResponse>(t.request.get(), false, 0, std::vector<char>(),
                                         t.startError, t.badAddress);
        const long status = donut_http_status(t.id);
        std::vector<char> body(static_cast<size_t>(donut_http_size(t.id)));
        if (!body.empty())
            donut_http_copy_body(t.id, body.data());
        char* text = donut_http_error(t.id);
        std::string error = text ? text : "";
        std::free(text);
        bool permanent = donut_http_permanent(t.id) != 0;
        bool ok = false;
        if (error.empty()) {
            if (status < 200 || status > 299) {
                error = "HTTP status " + std::to_string(status);
                permanent = status >= 400 && status <= 499 && status != 408 && status != 429;
            } else {
                ok = true;
            }
        }
        donut_http_forget(t.id);
        t.id = 0;
        return makeRef<HttpResponse>(t.request.get(), ok, status, std::move(body), std::move(error),
                                     permanent);
    }

    void drop(Transfer& t) {
        if (t.id) {
            donut_http_forget(t.id);
            t.id = 0;
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    char key[64];
    std::snprintf(key, sizeof key, "engine.http.%p", static_cast<void*>(this));
    hookKey_ = key;
}

HttpClient::~HttpClient() {
    cancelAll();
    Director::getInstance()->removeFrameHook(hookKey_);
}

HttpClient* HttpClient::getInstance() {
    static HttpClient* instance = new HttpClient();
    return instance;
}

void HttpClient::installFrameHook() {
    // Re-installed on every send: a Director reset (tests) drops every hook.
    Director::getInstance()->addFrameHook(hookKey_, [this](float) { poll(); });
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    auto t = std::make_unique<Impl::Transfer>();
    t->request = request;
    impl_->start(*t, request->getLimits() ? *request->getLimits() : defaults_);
    impl_->transfers.push_back(std::move(t));
    installFrameHook();
}

void HttpClient::poll() {
    if (impl_->transfers.empty())
        return;
    // Responses first, call-backs after: a call-back may send or cancel requests.
    std::vector<Impl::Done> done;
    for (auto& t : impl_->transfers) {
        if (impl_->ended(*t))
            done.push_back({t->request, impl_->finish(*t)});
    }
    if (done.empty())
        return;
    std::erase_if(impl_->transfers, [](const auto& t) { return t->id == 0; });
    for (auto& d : done)
        d.request->deliver(this, d.response.get());
}

void HttpClient::cancelAll() {
    for (auto& t : impl_->transfers)
        impl_->drop(*t);
    impl_->transfers.clear();
}

size_t HttpClient::pendingCount() const {
    return impl_->transfers.size();
}

void HttpClient::waitForActivity(int) {
    // The browser delivers the network's answers only between frames, on its event loop, so
    // there is nothing to wait for here: the next frame sees what arrived.
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "HttpClient",
                                  [] { HttpClient::getInstance()->cancelAll(); });
}  // namespace

}  // namespace engine
