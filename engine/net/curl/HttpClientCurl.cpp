// The HTTP client's transfers on curl's multi interface.
#include <curl/curl.h>

#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebAddress.h"

namespace engine {

namespace {

// The local static runs curl's global set-up on the first call only, so later clients skip it. It
// has to come before any other curl call.
void initCurlOnce() {
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

}  // namespace

// Transfers are held by pointer because curl keeps raw pointers into each one (private data, write
// target, error buffer). Their addresses must stay fixed while the vector grows or shrinks, and
// until the easy handle is cleaned up.
struct HttpClient::Impl {
    struct Transfer {
        RefPtr<HttpRequest> request;
        CURL* easy = nullptr;
        std::vector<char> body;
        size_t maxBody = 0;
        bool overflow = false;
        std::string startError;   // set when the transfer could not start
        bool badAddress = false;  // it never can: the address is no web address
        char error[CURL_ERROR_SIZE] = {};
    };
    // Keeps request and response alive once the transfer is erased, until the call-back has
    // returned.
    struct Done {
        RefPtr<HttpRequest> request;
        RefPtr<HttpResponse> response;
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A chunk that would pass the cap is refused whole. With a cap of 1048576 and 1048000
        // bytes held, a chunk of 1000 is dropped and the body stays at 1048000; a body of exactly
        // the cap passes. This check also covers answers that declare no length.
        if (t->body.size() + n > t->maxBody) {
            t->overflow = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // The handle leaves the multi handle before it is cleaned up, the order curl requires.
    // Clearing the pointer makes a second call harmless, as it is for a transfer that never got a
    // handle.
    void drop(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
    }

    // Sets up the easy handle; false (with `startError`) when the request cannot start.
    bool start(Transfer& t, const HttpLimits& limits) {
        const std::string& url = t.request->getUrl();
        if (!isWebAddress(url)) {
            t.startError = "not an http or https address: \"" + url + "\"";
            t.badAddress = true;
            return false;
        }
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.startError = "cannot create a transfer";
            return false;
        }
        CURL* e = t.easy;
        t.maxBody = limits.maxBodyBytes;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        // Lets poll() find the Transfer again from the bare easy handle in curl's message.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        // Keeps curl from using signals for time-outs, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "donut-engine/1");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // Only the web, also after redirects; certificates always checked.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // With a limit of 0 redirects are not followed, so a 301 is the final answer and finish()
        // reports it as "HTTP status 301".
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // The loopback service is never reached through a proxy.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // At least 1 ms, since curl reads 0 as "use the default" here and as "no limit" for the
        // total time below. A limit of 0.0004 s gives 0.4 and becomes 1; 10 s gives 10000.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max(1.0, limits.connectTimeout * 1000)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::max(1.0, limits.totalTimeout * 1000)));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
        // A declared length over the cap stops the transfer before the body comes.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits.maxBodyBytes));
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            // The handle never joined the multi handle, so it is cleaned up directly instead of
            // through drop().
            curl_easy_cleanup(e);
            t.easy = nullptr;
            t.startError = "cannot start the transfer";
            return false;
        }
        return true;
    }

    // The response of a finished transfer.
    RefPtr<HttpResponse> finish(Transfer& t, CURLcode code) {
        long status = 0;
        if (t.easy)
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        bool ok = false;
        bool permanent = false;
        // The order of these tests matters. A transfer that never started arrives with CURLE_OK
        // and must be caught first; an overflow arrives as a plain write error and must be told
        // apart before the general curl failure.
        if (!t.startError.empty()) {
            error = t.startError;
            permanent = t.badAddress;
        } else if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
            char text[96];
            std::snprintf(text, sizeof text, "body larger than %zu bytes", t.maxBody);
            error = text;
            permanent = true;
        } else if (code != CURLE_OK) {
            // curl does not fill the buffer for every error; the general text for the code stands
            // in when it is empty.
            error = t.error[0] ? t.error : curl_easy_strerror(code);
            permanent = code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL;
        } else if (status < 200 || status > 299) {
            error = "HTTP status " + std::to_string(status);
            // So 404 is permanent, while 408, 429, 503 and an unfollowed 301 may be tried again.
            permanent = status >= 400 && status <= 499 && status != 408 && status != 429;
        } else {
            ok = true;
        }
        return makeRef<HttpResponse>(t.request.get(), ok, status, std::move(t.body),
                                     std::move(error), permanent);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    // The object's address keeps the hook keys of clients that live at the same time apart.
    char key[64];
    std::snprintf(key, sizeof key, "engine.http.%p", static_cast<void*>(this));
    hookKey_ = key;
}

HttpClient::~HttpClient() {
    // Easy handles must go before the multi handle they belong to, and the hook must go because it
    // captures this client.
    cancelAll();
    Director::getInstance()->removeFrameHook(hookKey_);
    if (impl_->multi)
        curl_multi_cleanup(impl_->multi);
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
    // A transfer that failed to start is queued like the others, so its error is delivered by
    // poll() and the call-back never runs inside send().
    t->request = request;
    const HttpLimits& limits = request->getLimits() ? *request->getLimits() : defaults_;
    if (!impl_->multi)
        t->startError = "the HTTP client could not start";
    else
        impl_->start(*t, limits);
    impl_->transfers.push_back(std::move(t));
    installFrameHook();
}

void HttpClient::poll() {
    if (impl_->transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    std::vector<std::pair<Impl::Transfer*, CURLcode>> ended;
    for (auto& t : impl_->transfers) {
        // These never reached curl, so no message will come for them. The code is only a filler:
        // finish() looks at the start error first.
        if (!t->startError.empty())
            ended.emplace_back(t.get(), CURLE_OK);
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Impl::Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // The result is copied out now, because curl's message does not survive removing the
        // handle below.
        if (t)
            ended.emplace_back(t, msg->data.result);
    }
    if (ended.empty())
        return;

    // Responses first, call-backs after: a call-back may send or cancel requests.
    std::vector<Impl::Done> done;
    for (auto& [t, code] : ended) {
        // finish() reads the status from the easy handle and moves the body out, so it runs once
        // and before drop(). Erasing comes last, as it destroys the Transfer.
        RefPtr<HttpResponse> response = impl_->finish(*t, code);
        done.push_back({t->request, response});
        impl_->drop(*t);
        std::erase_if(impl_->transfers, [t = t](const auto& p) { return p.get() == t; });
    }
    for (auto& d : done)
        d.request->deliver(this, d.response.get());
}

void HttpClient::cancelAll() {
    // Destroying a Transfer does not free its easy handle, so each is dropped before the list is
    // cleared.
    for (auto& t : impl_->transfers)
        impl_->drop(*t);
    impl_->transfers.clear();
}

size_t HttpClient::pendingCount() const {
    return impl_->transfers.size();
}

// Only waits, and may return early; poll() must follow to advance the transfers and run
// call-backs.
void HttpClient::waitForActivity(int milliseconds) {
    if (impl_->multi)
        curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

namespace {
// Covers the shared client only; clients constructed separately keep their transfers.
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "HttpClient",
                                  [] { HttpClient::getInstance()->cancelAll(); });
}  // namespace

}  // namespace engine
