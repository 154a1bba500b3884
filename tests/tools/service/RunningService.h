#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/service/ServiceOptions.h"
#include "tools/service/ServiceRoutes.h"

namespace service {

// The local web service's routes on a free loopback port, in this process, for one test.
class RunningService {
  public:
    explicit RunningService(const ServiceOptions& options = {}) {
        // One request per connection: no worker idles on a kept-alive socket, so the server
        // stops at once when the test ends.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        routes_ = std::make_unique<ServiceRoutes>(options, base());
        routes_->install(server_);
        if (!options.verbose) {
            server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
                std::lock_guard<std::mutex> lock(mutex_);
                ++requests_[req.path];
            });
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~RunningService() {
        server_.stop();
        thread_.join();
    }
    RunningService(const RunningService&) = delete;
    RunningService& operator=(const RunningService&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Result get(const std::string& path) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(path.c_str());
    }

    // The requests answered so far whose path starts with `prefix`.
    int requests(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : requests_)
            n += path.rfind(prefix, 0) == 0 ? count : 0;
        return n;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, int> requests_;
    httplib::Server server_;
    int port_ = 0;
    std::unique_ptr<ServiceRoutes> routes_;
    std::thread thread_;
};

}  // namespace service
