// A stand-in for the game program, to test the page (web/) on its own: built as "donut" (with a
// small asset pack) into build/web-tests/page beside the page's files. It writes to the console
// "probe args <its arguments>", "probe canvas W H" (the drawing buffer it got), "probe visits N"
// (a count kept in the settings store, in the browser's storage), "probe back" for every
// back key (Escape) that reaches it, and at its first click it asks the page's host
// (game/host/web/WebHost) what the game asks of it: the language, a screenshot's place and its
// download, an app link in a new tab and one that is no web link ("probe language N", "probe
// host done").
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/web/BrowserSettingsSync.h"
#include "game/host/web/WebHost.h"

namespace {

bool clicked = false;
bool hostAsked = false;

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent*, void*) {
    clicked = true;
    return EM_FALSE;
}

// What the game asks of its host, in the frame after a tap, as the game does.
void askTheHost() {
    WebHost host(WebHost::Options{});
    std::string answer;
    host.callText("getLanguage", "()Ljava/lang/String;", &answer);
    std::printf("probe language %s\n", answer.c_str());
    std::string path;
    host.callText("getSDPictures", "()Ljava/lang/String;", &path);
    if (std::FILE* png = std::fopen(path.c_str(), "wb")) {
        std::fputs("\x89PNG probe picture", png);
        std::fclose(png);
    }
    host.callVoid("savePrintScreen", "()V");
    host.callVoidWithText("onApp", "(Ljava/lang/String;)V", "https://apps.example/donut?id=7");
    host.callVoidWithText("onDownApp", "(Ljava/lang/String;)V", "market://details?id=7");
    std::printf("probe host done\n");
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->keyCode == 27)
        std::printf("probe back\n");
    return EM_FALSE;
}

void frame() {
    engine::Director::getInstance()->step(1.0f / 60);
    if (clicked && !hostAsked) {
        hostAsked = true;
        askTheHost();
    }
    glClearColor(0.95f, 0.65f, 0.35f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

int main(int argc, char** argv) {
    std::string args;
    std::string dataDir = "/tmp";
    int windowWidth = 300, windowHeight = 150;
    for (int i = 1; i < argc; ++i) {
        args += (i > 1 ? " " : "") + std::string(argv[i]);
        if (std::string(argv[i]) == "--data-dir" && i + 1 < argc)
            dataDir = argv[i + 1];
        if (std::string(argv[i]) == "--window" && i + 1 < argc)
            std::sscanf(argv[i + 1], "%dx%d", &windowWidth, &windowHeight);
    }
    std::printf("probe args %s\n", args.c_str());
    std::FILE* pack = std::fopen("/probe/pack.txt", "r");
    char packed[64] = {};
    if (!pack || !std::fgets(packed, sizeof packed, pack))
        std::printf("[error] probe: no asset pack\n");
    if (pack)
        std::fclose(pack);

    // As SDL does with the window size it is given.
    emscripten_set_canvas_element_size("#canvas", windowWidth, windowHeight);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl =
        emscripten_webgl_create_context("#canvas", &attributes);
    emscripten_webgl_make_context_current(gl);
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(gl, &width, &height);
    std::printf("probe canvas %d %d\n", width, height);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, onMouseDown);

    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    engine::BrowserSettingsSync::install(store);
    store->open(dataDir);
    const int visits = store->getIntegerForKey("visits", 0) + 1;
    store->setIntegerForKey("visits", visits);
    std::printf("probe visits %d\n", visits);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
