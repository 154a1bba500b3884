#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz program shares: a quiet log and a scratch folder for inputs that the code under
// test reads from files.
class FuzzEnvironment {
  public:
    FuzzEnvironment() = delete;

    // Every log line is still formatted (the formatting of hostile text is under test too), then
    // dropped: printing thousands of lines a second would be most of the run.
    static void quietLog();
    // Puts every process-wide state back as a fresh process has it (and seeds the C library's
    // random numbers), then makes the log quiet again.
    static void freshState();

    // One input's run: it starts from a fresh state, so that a finding replays alone, and ends
    // with everything it made released (the frame's autorelease pool drained, the singletons
    // gone), so that what stays allocated is a leak and the leak check has nothing else to
    // chase. Declare it first in the fuzz function.
    class Input {
      public:
        Input() { freshState(); }
        ~Input() { freshState(); }
        Input(const Input&) = delete;
        Input& operator=(const Input&) = delete;
    };

    // A folder of this process under TMPDIR (or /tmp), made on first use and removed with
    // everything in it when the process ends normally.
    static const std::string& scratch();
    // Writes `bytes` as the file `name` in the scratch folder and returns its full path.
    static std::string writeScratch(const std::string& name, std::string_view bytes);
    // Empties the scratch folder.
    static void clearScratch();

    static std::string_view text(const uint8_t* data, size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }
};
