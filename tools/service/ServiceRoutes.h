#pragma once

#include <mutex>
#include <random>
#include <string>

#include "tools/service/ServiceOptions.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace service {

// The answers of the local web service, installed on an HTTP server:
//   GET /port/api/protocal?p_type=1       the privacy policy (JSON, "data" → "p_content")
//   GET /port/api/appList?type=1|2|5      the app lists (JSON, "data" → "apps")
//   GET /port/images/app_N.png            an app's icon; app_N_ac1.png, app_N_ac2.png banners
// with the faults of the options put into every answer, and, with a web root, the files of that
// folder (the game's web build) on the same origin.
class ServiceRoutes {
  public:
    // `baseUrl` ("http://127.0.0.1:PORT") prefixes the picture addresses of the lists.
    ServiceRoutes(const ServiceOptions& options, std::string baseUrl);
    ServiceRoutes(const ServiceRoutes&) = delete;
    ServiceRoutes& operator=(const ServiceRoutes&) = delete;

    // False when the web root of the options is no folder (the routes are installed anyway).
    bool install(httplib::Server& server);

  private:
    // Sends `body` (status, content type) through the fault switches of the options.
    void answer(httplib::Response& res, int status, const std::string& body,
                const std::string& contentType);
    bool drawFailure();
    // Serves the web root's files with their types and the cross-origin isolation headers.
    bool serveWebRoot(httplib::Server& server);

    ServiceOptions options_;
    std::string baseUrl_;
    std::mutex mutex_;
    std::mt19937 random_;
};

}  // namespace service
