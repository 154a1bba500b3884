#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// HTTP GET without blocking the game. Transfers run on curl's multi interface, which the client
// polls once per frame without waiting (a frame hook of the Director, installed on `send`); the
// completion call-backs run on the game thread during that frame. Names are looked up on curl's
// resolver thread, so no step of the frame loop waits on the network.
//
// Every transfer keeps TLS peer and host verification on, follows at most the limit's redirects
// and only to http and https, and stops at the limits of HttpLimits.
class HttpClient {
  public:
    // A client with its own transfers and frame hook (the game uses `getInstance()`).
    HttpClient();
    // Drops every transfer without calling its call-back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient* getInstance();

    // Starts the request (the client holds it until its call-back has run). A request that
    // cannot start (no or a wrong address) completes with an error during the next frame.
    void send(HttpRequest* request);
    // Shorthand: a GET of `url` with `tag` and `callback`.
    void get(const std::string& url, const std::string& tag, HttpRequest::Callback callback);

    // Limits of requests that bring none of their own.
    void setDefaultLimits(const HttpLimits& limits) { defaults_ = limits; }
    const HttpLimits& getDefaultLimits() const { return defaults_; }

    // Advances every transfer without waiting and runs the call-backs of those that ended. The
    // frame hook calls it; tools that run no frames may call it themselves.
    void poll();
    // Drops every transfer without calling its call-back.
    void cancelAll();
    // Requests sent and not yet completed.
    size_t pendingCount() const;

    // Blocks up to `milliseconds` until a transfer has something to do. For tests and tools
    // that drive frames by hand; never called from the frame loop.
    void waitForActivity(int milliseconds);

  private:
    struct Impl;
    void installFrameHook();

    std::unique_ptr<Impl> impl_;
    HttpLimits defaults_;
    std::string hookKey_;
};

}  // namespace engine
