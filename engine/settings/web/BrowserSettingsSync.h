#pragma once

namespace engine {

class SettingsStore;

// The settings store's file in the browser: the data folder is the browser's IndexedDB storage
// mounted through emscripten's IDBFS (the page mounts it and loads it before the program starts,
// web/donut-page.js). The store writes its file into the in-memory copy as everywhere (temporary
// file, rename: a whole file either way), and after every write that landed the copy goes to
// IndexedDB in one transaction (FS.syncfs): a reload finds the last write whose copy completed,
// or the one before it while a copy was under way, never a broken or empty file.
class BrowserSettingsSync {
  public:
    // Copies the data folder to IndexedDB after each landed write of `store`; one copy at a time,
    // and writes landing during one give one more copy after it.
    static void install(SettingsStore* store);
    // Starts a copy now (or one more after the running one).
    static void persist();
};

}  // namespace engine
