#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// The outcome of one request, handed to its completion call-back. Success means the transfer
// finished with a status from 200 to 299; otherwise the error text says why.
class HttpResponse : public Ref {
  public:
    HttpResponse(HttpRequest* request, bool succeeded, long status, std::vector<char> body,
                 std::string error, bool permanent = false)
        : request_(request),
          succeeded_(succeeded),
          status_(status),
          body_(std::move(body)),
          error_(std::move(error)),
          permanent_(permanent) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeeded_; }
    // The HTTP status of the last answer; 0 when no answer came (refused, timed out ...).
    long getResponseCode() const { return status_; }
    // The body bytes received (also for failed statuses; cut short when a limit was hit).
    const std::vector<char>& getResponseData() const { return body_; }
    // Why the request failed ("" on success).
    const std::string& getErrorBuffer() const { return error_; }
    // A failure that the same request would meet again: an address that cannot be fetched
    // (not http or https, malformed), a client error status (4xx other than 408 and 429) or a
    // body over the limit. Refusals, time-outs, unknown hosts and server errors may pass.
    bool isPermanentFailure() const { return permanent_; }

  private:
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long status_ = 0;
    std::vector<char> body_;
    std::string error_;
    bool permanent_ = false;
};

}  // namespace engine
