/*
 * Runs one FS.syncfs at a time and folds the requests made meanwhile into one follow-up copy, with
 * the state kept on the page's Module object.
 */
#include "engine/settings/web/BrowserSettingsSync.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/settings/SettingsStore.h"

// clang-format off
EM_JS(void, donut_settings_persist, (), {
    var sync = Module.donutSettingsSync || (Module.donutSettingsSync = {busy: false, again: false});
    if (typeof IDBFS === "undefined") return;  // a build without the browser's storage
    if (sync.busy) { sync.again = true; return; }
    var run = function() {
        sync.busy = true;
        // Cleared before the copy starts, so that a request arriving during it is still seen by
        // the callback.
        sync.again = false;
        // False copies from memory to the browser's storage; true would load the stored files
        // instead.
        FS.syncfs(false, function(error) {
            sync.busy = false;
            if (error)
                console.warn("settings: the browser's storage did not take the settings (" +
                             error + "); the next change tries again");
            if (sync.again) run();
        });
    };
    run();
});
// clang-format on

namespace engine {

void BrowserSettingsSync::install(SettingsStore* store) {
    store->setWrittenHook(&BrowserSettingsSync::persist);
}

void BrowserSettingsSync::persist() {
    donut_settings_persist();
}

}  // namespace engine
