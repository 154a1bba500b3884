// donut-service: a local stand-in for the maker's web service, so that the game's online
// features (privacy policy text, app lists and their pictures) work on a machine without
// network. Listens on 127.0.0.1 only.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tools/service/ServiceOptions.h"
#include "tools/service/ServiceRoutes.h"

int main(int argc, char** argv) {
    service::ServiceOptions options;
    std::string error;
    if (!service::ServiceOptions::parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "donut-service: %s\n%s", error.c_str(),
                     service::ServiceOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(service::ServiceOptions::usage(), stdout);
        return 0;
    }

    // Ctrl-C and SIGTERM are taken by this thread with sigwait; server threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    server.set_keep_alive_max_count(20);
    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "donut-service: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    service::ServiceRoutes routes(options, base);
    if (!routes.install(server)) {
        std::fprintf(stderr, "donut-service: --web-root \"%s\" is no folder\n",
                     options.webRoot.c_str());
        return 1;
    }

    std::printf("listening on %s\n", base.c_str());
    std::fflush(stdout);

    std::thread listener([&server] { server.listen_after_bind(); });
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    server.stop();
    listener.join();
    return 0;
}
