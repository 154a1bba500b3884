#pragma once

#include <string>

namespace service {

// Command line of donut-service: where to listen and which faults to put into the answers.
struct ServiceOptions {
    int port = 0;            // 0 picks a free port
    double failRate = 0;     // share of requests answered with status 500 (0..1)
    int delayMs = 0;         // wait before every answer, in milliseconds
    bool malformed = false;  // answers that are not JSON (pictures that are not PNG)
    bool truncated = false;  // bodies cut off halfway (the declared length is the full one)
    unsigned seed = 1;       // of the failure draws, so runs repeat
    bool verbose = false;    // one line per request on standard error
    bool help = false;

    // Parses argv; false with `error` set on a bad argument.
    static bool parse(int argc, char** argv, ServiceOptions* out, std::string* error);
    static const char* usage();
};

}  // namespace service
