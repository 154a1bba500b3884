/*
 * Turns the command line into a ServiceOptions and holds the help text. parse walks argv once from
 * left to right; its lambda value takes the argument after an option, and number sends that
 * through parseInt with a range, so whole numbers are in bounds before they are stored. The first
 * bad argument ends the walk with a message in error, which main prints ahead of usage(). A
 * repeated option keeps its last value, except that --missing-picture and --empty-list collect
 * theirs.
 */
#include "tools/service/ServiceOptions.h"

#include <cstdlib>
#include <cstring>

namespace service {

namespace {

// Succeeds only when the whole text is a decimal number from low to high; otherwise out is left
// alone. strtol stops at the first character it cannot use, so "12x" leaves end on the x and
// fails. Leading blanks and a plus sign are accepted.
bool parseInt(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol leaves end at the start, where *end is already the
    // terminator, and the result 0 would pass for a range such as that of --port.
    if (!*text || *end || v < low || v > high)
        return false;
    *out = v;
    return true;
}

}  // namespace

// The limits named here are repeated in the number calls of parse, so change both together.
const char* ServiceOptions::usage() {
    return "usage: donut-service [--port N] [--fail-rate R] [--delay-ms N] [--malformed]\n"
           "                     [--truncate] [--seed N] [--verbose]\n"
           "                     [--picture-fault fail|undecodable|oversized]\n"
           "                     [--missing-picture N]... [--empty-list T]... [--policy-words N]\n"
           "                     [--name-length N] [--web-root DIR]\n"
           "A local stand-in for the maker's web service, on 127.0.0.1 only.\n"
           "  --port N        port to listen on; 0 (the default) picks a free one\n"
           "  --fail-rate R   answer this share of requests (0..1) with status 500\n"
           "  --delay-ms N    wait N milliseconds before every answer\n"
           "  --malformed     answer text that is not JSON (and pictures that are not PNG)\n"
           "  --truncate      cut every body off halfway\n"
           "  --seed N        seed of the failure draws (default 1)\n"
           "  --verbose       one line per request on standard error\n"
           "  --picture-fault K  break only the app pictures: status 500 (fail), bytes that\n"
           "                  are no PNG (undecodable) or a 2048 x 2048 PNG (oversized)\n"
           "  --missing-picture N  answer 404 for the pictures of app N (again for more apps)\n"
           "  --empty-list T  answer app list T (1, 2 or 5) with no app (again for more lists)\n"
           "  --policy-words N  a privacy policy of N words (up to 1000000) instead of the\n"
           "                  game's own\n"
           "  --name-length N  every app name continued with words to N characters (up to\n"
           "                  20000; names already longer stay)\n"
           "  --web-root DIR  serve the files of DIR beside the routes (the web build of the\n"
           "                  game), with the cross-origin isolation headers it needs\n"
           "The first line of output is \"listening on http://127.0.0.1:PORT\".\n";
}

// --help does not stop the walk, so a bad argument after it still makes parse fail. After a
// failure out holds what was read before the bad argument.
bool ServiceOptions::parse(int argc, char** argv, ServiceOptions* out, std::string* error) {
    *out = ServiceOptions();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Moves the loop's own i, captured by reference, so that the value is not read as an
        // option on the next turn. It takes the next argument whatever it looks like.
        auto value = [&](const char** v) {
            if (i + 1 >= argc) {
                *error = std::string(arg) + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        // The next argument as a whole number from `low` to `high`; `wants` says what is
        // wanted when it is not.
        auto number = [&](long low, long high, const char* wants, long* n) {
            const char* v = nullptr;
            if (!value(&v))
                return false;
            if (!parseInt(v, low, high, n)) {
                *error = std::string(arg) + " wants " + wants;
                return false;
            }
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            out->help = true;
        } else if (!std::strcmp(arg, "--malformed")) {
            out->malformed = true;
        } else if (!std::strcmp(arg, "--truncate")) {
            out->truncated = true;
        } else if (!std::strcmp(arg, "--verbose")) {
            out->verbose = true;
        } else if (!std::strcmp(arg, "--port")) {
            if (!number(0, 65535, "a number from 0 to 65535", &n))
                return false;
            out->port = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--delay-ms")) {
            if (!number(0, 600000, "a number from 0 to 600000", &n))
                return false;
            out->delayMs = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--seed")) {
            if (!number(0, 0x7fffffff, "a number", &n))
                return false;
            out->seed = static_cast<unsigned>(n);
        } else if (!std::strcmp(arg, "--picture-fault")) {
            if (!value(&v))
                return false;
            if (!std::strcmp(v, "fail")) {
                out->pictureFault = PictureFault::Fail;
            } else if (!std::strcmp(v, "undecodable")) {
                out->pictureFault = PictureFault::Undecodable;
            } else if (!std::strcmp(v, "oversized")) {
                out->pictureFault = PictureFault::Oversized;
            } else {
                *error = "--picture-fault wants fail, undecodable or oversized";
                return false;
            }
        } else if (!std::strcmp(arg, "--missing-picture")) {
            // At most three digits, as in the picture route's pattern. A number that belongs to no
            // app is accepted and changes nothing, since that route answers 404 for it anyway.
            if (!number(1, 999, "an app number from 1 to 999", &n))
                return false;
            out->missingPictures.push_back(static_cast<int>(n));
        } else if (!std::strcmp(arg, "--empty-list")) {
            if (!number(1, 5, "a list type: 1, 2 or 5", &n))
                return false;
            // The range check lets 3 and 4 through, which are no list types, so they are turned
            // down here.
            if (n != 1 && n != 2 && n != 5) {
                *error = "--empty-list wants a list type: 1, 2 or 5";
                return false;
            }
            out->emptyLists.push_back(static_cast<int>(n));
        } else if (!std::strcmp(arg, "--policy-words")) {
            if (!number(1, 1000000, "a number from 1 to 1000000", &n))
                return false;
            out->policyWords = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--name-length")) {
            if (!number(1, 20000, "a number from 1 to 20000", &n))
                return false;
            out->nameLength = static_cast<int>(n);
        } else if (!std::strcmp(arg, "--web-root")) {
            if (!value(&v))
                return false;
            // An empty webRoot means that no folder is served, so an empty argument would switch
            // the option off unnoticed.
            if (!*v) {
                *error = "--web-root wants a folder";
                return false;
            }
            out->webRoot = v;
        } else if (!std::strcmp(arg, "--fail-rate")) {
            if (!value(&v))
                return false;
            char* end = nullptr;
            const double r = std::strtod(v, &end);
            // Put as a negated range so that "nan", which strtod reads, is refused too: both
            // comparisons are false for it, and r < 0 || r > 1 would let it in.
            if (!*v || *end || !(r >= 0 && r <= 1)) {
                *error = "--fail-rate wants a number from 0 to 1";
                return false;
            }
            out->failRate = r;
        } else {
            *error = std::string("unknown argument ") + arg;
            return false;
        }
    }
    return true;
}

}  // namespace service
