#pragma once

#include <string>
#include <vector>

namespace service {

// Command line of donut-service: where to listen and which faults to put into the answers.
struct ServiceOptions {
    // What every app picture (icon or banner) is answered with instead of itself.
    enum class PictureFault {
        None,
        Fail,         // status 500, a passing failure
        Undecodable,  // status 200 with bytes that are no PNG
        Oversized,    // a PNG of 2048 × 2048, larger than the game takes
    };

    int port = 0;            // 0 picks a free port
    double failRate = 0;     // share of requests answered with status 500 (0..1)
    int delayMs = 0;         // wait before every answer, in milliseconds
    bool malformed = false;  // answers that are not JSON (pictures that are not PNG)
    bool truncated = false;  // bodies cut off halfway (the declared length is the full one)
    unsigned seed = 1;       // of the failure draws, so runs repeat
    bool verbose = false;    // one line per request on standard error
    PictureFault pictureFault = PictureFault::None;  // for the picture routes only
    std::vector<int> missingPictures;                // apps whose pictures answer 404
    std::vector<int> emptyLists;                     // list types answered with no app
    int policyWords = 0;  // a policy of that many words instead of the game's own (0: its own)
    int nameLength = 0;   // every app name lengthened to that many characters (0: as they are)
    // A folder served as static files beside the routes (the web build of the game), with the
    // cross-origin isolation headers its threads need; "" serves none.
    std::string webRoot;
    bool help = false;

    // Parses argv; false with `error` set on a bad argument.
    static bool parse(int argc, char** argv, ServiceOptions* out, std::string* error);
    static const char* usage();
};

}  // namespace service
