// The settings file ("settings.json" in the data folder) as the settings store reads it at
// start-up. Whatever the file holds, the store works afterwards, and a write keeps every value
// it read: a fresh store opened on the rewritten file reads the same values back.
#include <string>

#include "engine/settings/SettingsStore.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

struct Values {
    bool agreed = false, rated = false;
    int points = 0, language = 0;
    bool hasAgreed = false, hasRated = false, hasPoints = false, hasLanguage = false;

    explicit Values(const engine::SettingsStore& s)
        : agreed(s.getBoolForKey("yinsi_agree", false)),
          rated(s.getBoolForKey("has_pingfen", false)),
          points(s.getIntegerForKey("achievementNum", 0)),
          language(s.getIntegerForKey("language", 0)),
          hasAgreed(s.hasKey("yinsi_agree")),
          hasRated(s.hasKey("has_pingfen")),
          hasPoints(s.hasKey("achievementNum")),
          hasLanguage(s.hasKey("language")) {}
    bool operator==(const Values&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    FuzzEnvironment::clearScratch();
    const std::string folder = FuzzEnvironment::scratch();
    FuzzEnvironment::writeScratch(engine::SettingsStore::kFileName,
                                  FuzzEnvironment::text(data, size));

    engine::SettingsStore store;
    store.open(folder);
    const Values read(store);

    // Another key is written: the whole store goes to the file.
    const bool written = store.setIntegerForKey("fuzz_written", 7);
    fuzzCheck(store.getIntegerForKey("fuzz_written", 0) == 7, "settings file",
              "a value just set is not there");
    fuzzCheck(Values(store) == read, "settings file", "setting one key changed another");
    // The write lands (or fails: a scratch folder that takes no writes) before the file is read.
    if (!written || !store.flush())
        return 0;

    engine::SettingsStore again;
    fuzzCheck(again.open(folder), "settings file", "the file the store wrote cannot be read");
    fuzzCheck(again.getIntegerForKey("fuzz_written", 0) == 7, "settings file",
              "the written value did not last");
    fuzzCheck(Values(again) == read, "settings file", "a value read from the file was lost");
    return 0;
}
