#pragma once

#include <string>

namespace donut {

// A fresh folder of the run's own under the temporary folder ($TMPDIR, else /tmp), removed with
// everything in it when the object goes. It is the data folder of the runs that play by
// themselves without --data-dir (--autoplay, --monkey, --profile), so that they never touch the
// player's own settings and leave nothing behind.
class TemporaryFolder {
  public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes the folder, named `prefix` and a unique part; false with the reason in `error`.
    bool make(const std::string& prefix, std::string* error);
    // "" until made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace donut
