#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// A fresh folder for one test under the temporary folder (TMPDIR, which ctest points at the
// build's own "test-tmp"), removed with everything in it when the object goes. Its name starts
// with the running test's name, so a leftover says whose it is, and ends in a unique part, so
// tests run side by side never share one. A process forked from the one that made it (a test
// that crashes a child on purpose) does not remove it.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("donut");
        for (char& c : name) {
            if (c == '/' || c == ' ')
                c = '_';
        }
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty() && ::getpid() == owner_)
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the folder (nothing is made).
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` to `name` inside the folder (making its folders) and returns the full path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

  private:
    std::string path_;
    pid_t owner_ = ::getpid();
};

}  // namespace testsupport
