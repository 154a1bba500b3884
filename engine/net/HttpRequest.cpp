/*
 * Makes autoreleased requests and passes an ended transfer's response to the request's call-back.
 */
#include "engine/net/HttpRequest.h"

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/net/HttpResponse.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) const {
    if (!response->isSucceed())
        ENGINE_LOG_DEBUG("http \"%s\" (%s) failed: %s", printableForLog(tag_).c_str(),
                         printableForLog(url_).c_str(),
                         printableForLog(response->getErrorBuffer()).c_str());
    // A request may have no call-back: a failure is still logged above, and the response then goes
    // unused.
    if (callback_)
        callback_(client, response);
}

}  // namespace engine
