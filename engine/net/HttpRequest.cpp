/*
 * Hands out requests already autoreleased, so whoever keeps one retains it.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

}  // namespace engine
