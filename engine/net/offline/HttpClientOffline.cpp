// TEMPORARY: the browser build's HTTP client until the fetch-based one (engine/net/fetch) lands.
// It reaches no network: every request completes, during the frame after it was sent, with a
// failure that says so, so the game plays on with its app lists and policy text empty.
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"

namespace engine {

struct HttpClient::Impl {
    std::vector<RefPtr<HttpRequest>> pending;
    bool told = false;  // the one log line that says this build has no network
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
    Director::getInstance()->addFrameHook(hookKey_, [this](float) { poll(); });
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    if (!impl_->told) {
        impl_->told = true;
        ENGINE_LOG_INFO("http: this build has no network client; every request fails");
    }
    impl_->pending.emplace_back(request);
    installFrameHook();
}

void HttpClient::get(const std::string& url, const std::string& tag,
                     HttpRequest::Callback callback) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(std::move(callback));
    send(request);
}

void HttpClient::poll() {
    // Call-backs may send again: those wait for the next frame.
    std::vector<RefPtr<HttpRequest>> ended;
    ended.swap(impl_->pending);
    for (auto& request : ended) {
        // Permanent: asking again meets the same answer.
        RefPtr<HttpResponse> response = makeRef<HttpResponse>(
            request.get(), false, 0, std::vector<char>{}, "no network in this build", true);
        ENGINE_LOG_DEBUG("http \"%s\" (%s) failed: no network in this build",
                         printableForLog(request->getTag()).c_str(),
                         printableForLog(request->getUrl()).c_str());
        if (request->getResponseCallback())
            request->getResponseCallback()(this, response.get());
    }
}

void HttpClient::cancelAll() {
    impl_->pending.clear();
}

size_t HttpClient::pendingCount() const {
    return impl_->pending.size();
}

void HttpClient::waitForActivity(int) {}

namespace {
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "HttpClient",
                                  [] { HttpClient::getInstance()->cancelAll(); });
}  // namespace

}  // namespace engine
