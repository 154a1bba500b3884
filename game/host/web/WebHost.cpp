/*
 * Carries out the game's host calls inside a browser page, choosing the action by method name and
 * ignoring the JNI signature. The EM_JS functions do the browser's part, and the class methods
 * decide when to call them; a false return means the name is not handled here. A screenshot takes
 * two calls: "getSDPictures" hands out a path and keeps it in picturePath_, and a later save or
 * mail call offers the file written there and forgets the path.
 */
#include "game/host/web/WebHost.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "game/host/BrowserHostRules.h"
#include "game/promo/AppManager.h"

// clang-format off
// Opens `link` in a new tab, without giving the new page a way back to this one.
EM_JS(void, donut_host_open, (const char* link), {
    window.open(UTF8ToString(link), "_blank", "noopener,noreferrer");
});

// The browser's language tag, malloc'ed; the caller frees it.
EM_JS(char*, donut_host_language, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var n = lengthBytesUTF8(tag) + 1;
    var p = _malloc(n);
    stringToUTF8(tag, p, n);
    return p;
});

// Offers the file at `path` as a download named `name`, then deletes it. 0 when it is not there.
EM_JS(int, donut_host_offer_file, (const char* path, const char* name), {
    var file = UTF8ToString(path);
    var bytes;
    try {
        // The bytes are read before the file is unlinked, so the download no longer depends on the
        // file. An exception from either call ends in the 0 below.
        bytes = FS.readFile(file);
        FS.unlink(file);
    } catch (e) {
        return 0;
    }
    // A copy outside the program's memory, which may be shared and cannot back a Blob.
    var url = URL.createObjectURL(new Blob([bytes.slice()], {type: "image/png"}));
    var a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    return 1;
});

// The page hears that the game ends (it shows its own closing view).
EM_JS(void, donut_host_exit, (), {
    if (typeof Module.onDonutExit === "function") Module.onDonutExit();
});
// clang-format on

namespace {

const char* kPictureFolder = "/tmp/screenshots";

}  // namespace

WebHost::WebHost(Options options) : options_(std::move(options)) {}

std::string WebHost::installedApps() {
    return AppManager::kOwnPackage;
}

bool WebHost::callVoid(const char* method, const char*) {
    const std::string m = method;
    if (m == "onExit") {
        ENGINE_LOG_INFO("host: onExit");
        donut_host_exit();
        // An empty std::function would throw when called, so the program's handler is optional.
        if (options_.onExit)
            options_.onExit();
        return true;
    }
    if (m == "savePrintScreen" || m == "sendEmailPrintScreen") {
        ENGINE_LOG_INFO("host: %s", method);
        offerPicture();
        return true;
    }
    if (m == "showCommon" || m == "onCommon" || m == "onAllInit") {
        ENGINE_LOG_INFO("host: %s", method);
        return true;
    }
    return false;
}

bool WebHost::callVoidWithText(const char* method, const char*, const std::string& text) {
    const std::string m = method;
    if (m != "onApp" && m != "onDownApp")
        return false;
    // A refused link still counts as handled: the result is true whether or not a tab opens.
    ENGINE_LOG_INFO("host: %s %s", method, engine::printableForLog(text).c_str());
    if (BrowserHostRules::isWebLink(text))
        donut_host_open(text.c_str());
    else
        ENGINE_LOG_INFO("host: not opening \"%s\": only http and https links are opened",
                        engine::printableForLog(text).c_str());
    return true;
}

bool WebHost::callText(const char* method, const char*, std::string* answer) {
    const std::string m = method;
    // A configured language above 0 wins over the browser's; with 2, the answer is "2" and the
    // browser is not asked.
    if (m == "getLanguage" && options_.language > 0) {
        *answer = std::to_string(options_.language);
        ENGINE_LOG_INFO("host: getLanguage (told: %s)", answer->c_str());
        return true;
    }
    if (m == "getLanguage") {
        char* tag = donut_host_language();
        const std::string browser = tag ? tag : "";
        // The tag was malloc'ed on the JavaScript side and is already copied into `browser`, so it
        // can be released here.
        std::free(tag);
        *answer = std::to_string(BrowserHostRules::languageForTag(browser));
        ENGINE_LOG_INFO("host: getLanguage (the browser's \"%s\": %s)",
                        engine::printableForLog(browser).c_str(), answer->c_str());
        return true;
    }
    if (m == "getSDPictures") {
        // With an error code the call reports failure without throwing, and an existing folder is
        // no error.
        std::error_code ec;
        std::filesystem::create_directories(kPictureFolder, ec);
        // The counter rises before use, so the first picture is number 1. A second request before
        // a save replaces the path, and only the latest picture is offered.
        picturePath_ =
            std::string(kPictureFolder) + "/" + BrowserHostRules::pictureName(++pictures_);
        ENGINE_LOG_INFO("host: getSDPictures");
        *answer = picturePath_;
        return true;
    }
    answer->clear();
    return false;
}

void WebHost::offerPicture() {
    if (picturePath_.empty())
        return;
    // The part after the last slash, so "/tmp/screenshots/donut-1.png" is downloaded as
    // "donut-1.png".
    const std::string name = picturePath_.substr(picturePath_.rfind('/') + 1);
    if (!donut_host_offer_file(picturePath_.c_str(), name.c_str()))
        ENGINE_LOG_WARN("host: no screenshot at \"%s\" to offer", picturePath_.c_str());
    // Cleared even when the offer failed, so a repeated save does nothing until a new path is
    // requested.
    picturePath_.clear();
}
