#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"

namespace rendertest {

// A fresh asset folder under the test's temporary folder, set as the asset root.
inline std::string makeAssetRoot(const std::string& name) {
    // One folder per test and process: ctest runs tests side by side.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string root =
        testing::TempDir() + "/" + name + "_" +
        (info ? std::string(info->test_suite_name()) + "." + info->name() : "") + "_" +
        std::to_string(::getpid());
    const std::string command = "rm -rf '" + root + "' && mkdir -p '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    engine::AssetPaths::setRoot(root);
    engine::AssetPaths::setSearchPaths({});
    return root;
}

inline void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(
        engine::Image::writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// Writes a w × h PNG of one colour.
inline void writePng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t a = 255) {
    engine::RefPtr<engine::Image> image(engine::Image::create(w, h));
    for (size_t i = 0; i < image->getDataSize(); i += 4) {
        image->getData()[i] = r;
        image->getData()[i + 1] = g;
        image->getData()[i + 2] = b;
        image->getData()[i + 3] = a;
    }
    ASSERT_TRUE(image->saveToFile(path));
}

}  // namespace rendertest
