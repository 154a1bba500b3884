#pragma once

#include "engine/core/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Texture.h"

namespace testsupport {

// A w × h picture all of one colour, made by the current drawing device (a headless window must
// be up), for tests that read back what was drawn.
inline engine::Texture* solidTexture(int w, int h, const engine::Color4B& color) {
    engine::RefPtr<engine::Image> image(engine::Image::create(w, h));
    uint8_t* p = image->getData();
    for (size_t i = 0; i < image->getDataSize(); i += 4) {
        p[i] = color.r;
        p[i + 1] = color.g;
        p[i + 2] = color.b;
        p[i + 3] = color.a;
    }
    return engine::GraphicsDevice::current()->createTexture(*image, "");
}

}  // namespace testsupport
