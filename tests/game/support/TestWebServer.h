#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A web server on a free loopback port for the game's network tests: each path answers with
// what the test set for it (status, body, content type); every request is counted.
class TestWebServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string type = "application/json";
        bool hold = false;  // answer only once release() is called (a hanging network)
    };

    TestWebServer() {
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string key = req.path + (req.params.empty() ? "" : "?" + query(req));
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++counts_[key];
                auto it = answers_.find(key);
                if (it == answers_.end()) {
                    res.status = 404;
                    return;
                }
                answer = it->second;
            }
            if (answer.hold) {
                std::unique_lock<std::mutex> lock(mutex_);
                released_cv_.wait(lock, [this] { return released_; });
            }
            res.status = answer.status;
            res.set_content(answer.body, answer.type.c_str());
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is lost on a server that has not started listening yet.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~TestWebServer() {
        release();
        server_.stop();
        thread_.join();
    }
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // `pathAndQuery` as the game asks for it: "/port/api/appList?type=2".
    void set(const std::string& pathAndQuery, Answer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[pathAndQuery] = std::move(answer);
    }
    // Lets every held answer go.
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }
    int count(const std::string& pathAndQuery) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[pathAndQuery];
    }

  private:
    static std::string query(const httplib::Request& req) {
        std::string q;
        for (const auto& [k, v] : req.params)
            q += (q.empty() ? "" : "&") + k + "=" + v;
        return q;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> counts_;
    std::condition_variable released_cv_;
    bool released_ = false;
};
