/*
 * Answers the game's host calls by method name. Each of the three call functions returns false for
 * a name it does not know; otherwise it records the call and then acts on it. A link passes
 * isWebLink before it reaches `openLink`, which by default starts xdg-open through
 * spawnAndCollect. The constructor fills in the defaults for `openLink` and the pictures folder,
 * so the calls use them without a check.
 */
#include "app/host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/net/WebAddress.h"
#include "game/promo/AppManager.h"

extern char** environ;

namespace {

// The future is dropped on purpose: one that comes from a promise does not block when it is
// destroyed, so the game does not wait for the browser.
void spawnBrowser(const std::string& link) {
    DesktopHost::spawnAndCollect("xdg-open", link);
}

// The calls that are accepted without an argument. Of these only "onExit" does more than leave a
// record.
bool isVoidMethod(const std::string& m) {
    return m == "onExit" || m == "showCommon" || m == "onCommon" || m == "onAllInit" ||
           m == "savePrintScreen" || m == "sendEmailPrintScreen";
}

}  // namespace

std::shared_future<int> DesktopHost::spawnAndCollect(const std::string& program,
                                                     const std::string& argument) {
    // argv straight to the program: the argument never passes through a shell.
    std::string name = program;
    // argv needs writable strings, hence the copies.
    std::string arg = argument;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    std::promise<int> status;
    // Taken before the promise moves into the thread; being shared, the future can be copied and
    // read more than once.
    std::shared_future<int> result = status.get_future().share();
    if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) {
        ENGINE_LOG_WARN("host: could not start %s for %s", program.c_str(),
                        engine::printableForLog(argument).c_str());
        // The future is ready at once here, so a caller waiting on it does not hang.
        status.set_value(-1);
        return result;
    }
    // The child is waited for off the frame loop, so that it leaves no dead process behind.
    std::thread([pid, status = std::move(status)]() mutable {
        int raw = 0;
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal has no exit status and gives -1.
        status.set_value(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
    }).detach();
    return result;
}

std::string DesktopHost::defaultInstalledApps() {
    return AppManager::kOwnPackage;
}

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    if (!options_.openLink)
        options_.openLink = spawnBrowser;
    if (options_.picturesDir.empty())
        options_.picturesDir = defaultPicturesDir();
    if (!options_.hostLogPath.empty()) {
        // "w" empties the log of an earlier run. If the file cannot be opened the host works on
        // without it, and record checks for that.
        hostLog_ = std::fopen(options_.hostLogPath.c_str(), "w");
        if (!hostLog_) {
            ENGINE_LOG_WARN("host: cannot write the host log \"%s\": %s",
                            options_.hostLogPath.c_str(), std::strerror(errno));
        }
    }
}

DesktopHost::~DesktopHost() {
    if (hostLog_)
        std::fclose(hostLog_);
}

int DesktopHost::languageForLocale(const std::string& locale) {
    static const std::map<std::string, int> languages = {
        {"zh", 1}, {"en", 2}, {"ar", 3}, {"pt", 4},  {"es", 5},  {"vi", 6},
        {"id", 7}, {"ru", 8}, {"fr", 9}, {"ko", 10}, {"ja", 11}, {"th", 12}};
    // Keeps what stands before the first separator: "pt_BR.UTF-8" gives "pt" and so 4, while
    // "C.UTF-8" gives "C", which is not in the table, and so 2. An empty locale also ends at 2.
    const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    auto it = languages.find(code);
    return it == languages.end() ? 2 : it->second;
}

std::string DesktopHost::defaultPicturesDir() {
    // A variable that is set but empty counts as not set. With no home either, the folder is
    // "./Pictures".
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

bool DesktopHost::isWebLink(const std::string& link) {
    return engine::isWebAddress(link);
}

std::string DesktopHost::jsonQuote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, because a signed byte from 0x80 up would be negative and fall under the `c < 0x20`
    // test below. This way UTF-8 text passes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

void DesktopHost::record(const char* method, const std::string* arg) {
    // The argument is a link from the app lists: shown escaped.
    ENGINE_LOG_INFO("host: %s%s%s", method, arg ? " " : "",
                    arg ? engine::printableForLog(*arg).c_str() : "");
    if (!hostLog_)
        return;
    // A call without an argument gets an empty list: {"call":"onExit","args":[]}.
    std::string line = "{\"call\":" + jsonQuote(method) + ",\"args\":[";
    if (arg)
        line += jsonQuote(*arg);
    line += "]}\n";
    std::fputs(line.c_str(), hostLog_);
    // Flushed line by line, so that the log is complete up to the last call however the program
    // ends.
    std::fflush(hostLog_);
}

bool DesktopHost::callVoid(const char* method, const char*) {
    if (!isVoidMethod(method))
        return false;
    // Recorded before `onExit` runs, since that may end the program.
    record(method, nullptr);
    if (std::strcmp(method, "onExit") == 0 && options_.onExit)
        options_.onExit();
    return true;
}

bool DesktopHost::callVoidWithText(const char* method, const char*, const std::string& text) {
    const std::string m = method;
    if (m != "onApp" && m != "onDownApp")
        return false;
    record(method, &text);
    // The answer is true whether or not the link is opened: the call was known and recorded. With
    // `openLinks` off, that is all that happens.
    if (options_.openLinks) {
        if (isWebLink(text)) {
            options_.openLink(text);
        } else {
            ENGINE_LOG_INFO("host: not opening \"%s\": only http and https links are opened",
                            engine::printableForLog(text).c_str());
        }
    }
    return true;
}

std::string DesktopHost::nextPicturePath() {
    std::error_code ec;
    std::filesystem::create_directories(options_.picturesDir, ec);
    // Takes the first free number: with donut-1.png and donut-3.png there, it gives donut-2.png.
    // The file is not created here, so a second call before the picture is saved gives the same
    // path. With `ec`, exists returns false on an error instead of throwing, which ends the search
    // too.
    for (int n = 1;; ++n) {
        const std::string path = options_.picturesDir + "/donut-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(path, ec))
            return path;
    }
}

bool DesktopHost::callText(const char* method, const char*, std::string* answer) {
    const std::string m = method;
    if (m == "getLanguage") {
        record(method, nullptr);
        // A language number above 0 from the options wins over the locale.
        const int language =
            options_.language > 0 ? options_.language : languageForLocale(options_.langEnv);
        *answer = std::to_string(language);
        return true;
    }
    if (m == "getSDPictures") {
        record(method, nullptr);
        *answer = nextPicturePath();
        return true;
    }
    // An unknown method leaves no old text behind in `answer`.
    answer->clear();
    return false;
}
