#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace rendertest {

// Makes the test's fresh folder the asset root (without search paths) and returns its path.
inline std::string useAsAssetRoot(const testsupport::TempFolder& folder) {
    engine::AssetPaths::setRoot(folder.path());
    engine::AssetPaths::setSearchPaths({});
    return folder.path();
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
