// What the HTTP client does the same way on every backend (curl on a computer, fetch in the
// browser: engine/net/curl, engine/net/web).
#include "engine/net/HttpClient.h"

#include <utility>

namespace engine {

void HttpClient::get(const std::string& url, const std::string& tag,
                     HttpRequest::Callback callback) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(std::move(callback));
    send(request);
}

}  // namespace engine
