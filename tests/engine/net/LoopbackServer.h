#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace enginetest {

// An HTTP server on a free loopback port, run on its own thread for the length of a test:
//   /ok          200 "hello donut"             /missing   404         /fail   500
//   /stall       answers only once released    /endless   chunks until the client hangs up
//   /big         5000 bytes with their length  /exact     exactly 1000 bytes
//   /drip        8 bytes every 0.1 s            /redirect/N  N redirects, then /ok
//   /to-ftp      a redirect to an ftp address
// The server's threads wait on a condition, never on the test's clock.
class LoopbackServer {
  public:
    LoopbackServer() {
        // One request per connection: no worker thread idles on a kept-alive socket, so the
        // pool serves queued requests at once and the server stops without waiting.
        server_.set_keep_alive_max_count(1);
        server_.set_read_timeout(1, 0);
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello donut", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oven on fire", "text/plain");
        });
        server_.Get(R"(/status/(\d{3}))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status", "text/plain");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            released_cv_.wait(lock, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                    static const std::string chunk(4096, 'x');
                    return !isReleased() && sink.write(chunk.data(), chunk.size());
                });
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'b'), "application/octet-stream");
        });
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'e'), "application/octet-stream");
        });
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (!sink.write("drip....", 8))
                    return false;
                std::unique_lock<std::mutex> lock(mutex_);
                released_cv_.wait_for(lock, std::chrono::milliseconds(100),
                                      [this] { return released_; });
                return !released_;
            });
        });
        server_.Get(
            R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
                const int n = std::stoi(req.matches[1]);
                res.set_redirect(n <= 1 ? url("/ok") : url("/redirect/" + std::to_string(n - 1)));
            });
        server_.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/donut.txt");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that has begun listening.
        while (!server_.is_running())
            std::this_thread::yield();
    }

    ~LoopbackServer() {
        release();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // Lets every stalled answer go and ends the endless and dripping ones.
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }

  private:
    bool isReleased() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
};

}  // namespace enginetest
