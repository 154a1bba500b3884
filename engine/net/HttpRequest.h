#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/net/HttpLimits.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP GET: the address, a text tag that the completion handler can tell requests apart by,
// the completion call-back and, optionally, limits of its own (else the client's).
class HttpRequest : public Ref {
  public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    // An autoreleased request without address.
    static HttpRequest* create();

    // Only "http://" and "https://" addresses are fetched; others fail at once.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Called once on the game thread, during a frame, when the transfer has ended.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }
    // Hands the ended transfer's response to the call-back, a failure logged first: what every
    // backend of the client does once a transfer has ended.
    void deliver(HttpClient* client, HttpResponse* response) const;

    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    const std::optional<HttpLimits>& getLimits() const { return limits_; }

  private:
    HttpRequest() = default;

    std::string url_;
    std::string tag_;
    Callback callback_;
    std::optional<HttpLimits> limits_;
};

}  // namespace engine
