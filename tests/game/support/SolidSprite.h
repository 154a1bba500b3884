#pragma once

#include "engine/core/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

// A sprite of `side` × `side` pixels all of one colour, drawn by the current device (a headless
// window must be up), for tests that read back what was drawn.
inline engine::Sprite* solidSprite(const engine::Color4B& color, int side) {
    engine::RefPtr<engine::Image> image(engine::Image::create(side, side));
    uint8_t* p = image->getData();
    for (size_t i = 0; i < image->getDataSize(); i += 4) {
        p[i] = color.r;
        p[i + 1] = color.g;
        p[i + 2] = color.b;
        p[i + 3] = color.a;
    }
    return engine::Sprite::createWithTexture(
        engine::GraphicsDevice::current()->createTexture(*image, ""));
}
