#pragma once

#include <memory>

#include "engine/frame/Director.h"
#include "engine/render/sdl/SdlPlatform.h"

// A real headless SDL window of `width` × `height` pixels for a game test, with the frame
// driver's window size and the platform's textures installed; null when SDL has no renderer.
inline std::unique_ptr<engine::SdlPlatform> startHeadlessPlatform(int width, int height) {
    auto platform = std::make_unique<engine::SdlPlatform>();
    engine::SdlPlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    if (!platform->init(options))
        return nullptr;
    engine::Director::getInstance()->setWinSize(
        engine::Size(static_cast<float>(width), static_cast<float>(height)));
    platform->textures().install();
    return platform;
}
