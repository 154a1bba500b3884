/*
 * Draws nodes into a texture shown by a child sprite, and gives its pixels back as an image or a
 * PNG file. begin and end bracket a pass, with renderer_ non-null meanwhile; clear and visitNode
 * join an open pass or open their own. Pixel requests share the one read-back in readBack_, which
 * stands for the present contents: begin finishes and drops it before anything is drawn.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Renderer.h"

namespace engine {

RenderTexture::RenderTexture() = default;

// A count of 2 is readBack_ and the list of running reads; any more means someone else holds it. A
// read awaited by saveToFile goes on without this node.
RenderTexture::~RenderTexture() {
    // A read that nobody holds or waits for is of no use any more.
    if (readBack_ && readBack_->isReading() && !readBack_->isAwaited() &&
        readBack_->getReferenceCount() == 2)
        readBack_->cancel();
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    rt->initWithSize(width, height);
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    init();
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    GraphicsDevice* device = GraphicsDevice::current();
    Texture* texture = nullptr;
    if (device && width_ > 0 && height_ > 0)
        texture = device->createRenderTarget(width_, height_);
    if (!texture && width_ > 0 && height_ > 0)
        texture = Texture::create(width_, height_, "");  // sizes only: no drawing backend
    texture_ = texture;
    sprite_ = texture ? Sprite::createWithTexture(texture) : Sprite::create();
    addChild(sprite_.get());
    setContentSize(Size(float(width_), float(height_)));
    // False without a device, though the node still has its size and sprite.
    return device != nullptr && texture != nullptr;
}

void RenderTexture::begin() {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device || !texture_ || renderer_)
        return;
    if (readBack_) {
        readBack_->finish();  // it keeps the picture of when it was asked for
        readBack_ = nullptr;
    }
    renderer_ = device->beginTarget(texture_.get());
}

void RenderTexture::beginWithClear(const Color4B& color) {
    begin();
    if (renderer_)
        GraphicsDevice::current()->clearTarget(color);
}

void RenderTexture::end() {
    if (!renderer_)
        return;
    renderer_ = nullptr;
    if (GraphicsDevice* device = GraphicsDevice::current())
        device->endTarget();
}

void RenderTexture::clear(const Color4B& color) {
    const bool inside = renderer_ != nullptr;
    if (!inside)
        begin();
    if (renderer_)
        GraphicsDevice::current()->clearTarget(color);
    if (!inside)
        end();
}

void RenderTexture::visitNode(Node* node) {
    if (!node)
        return;
    const bool inside = renderer_ != nullptr;
    if (!inside)
        begin();
    if (renderer_) {
        Node* parent = node->getParent();
        // The parent's world transform, opacity and tint replace the walk down from the root; a
        // node without a parent gets the identity, full opacity and white.
        const AffineTransform t =
            parent ? parent->getNodeToWorldTransform() : AffineTransform::identity();
        const uint8_t opacity = parent ? parent->getDisplayedOpacity() : 255;
        const Color3B color = parent ? parent->getDisplayedColor() : Color3B::white();
        node->visit(*renderer_, t, opacity, color);
    }
    if (!inside)
        end();
}

Image* RenderTexture::newImage() {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device || !texture_)
        return nullptr;
    if (readBack_) {
        const RefPtr<PixelReadBack> read = std::move(readBack_);
        readBack_ = nullptr;
        // Reads begun by saveToFile let the picture go after their call-backs; without this,
        // finish would return null even on success.
        read->setKeepsImage(true);
        if (Image* image = read->finish()) {
            // `read` may be the picture's last owner, so it needs a reference that outlives this
            // block.
            image->retain();
            image->autorelease();
            return image;
        }
    }
    Image* image = Image::create();
    if (!device->readPixels(texture_.get(), image))
        return nullptr;
    return image;
}

PixelReadBack* RenderTexture::readBack() {
    PixelReadBack* read = startReadBack();
    if (read)
        read->setKeepsImage(true);
    return read;
}

PixelReadBack* RenderTexture::startReadBack() {
    // A read in progress or still holding its picture is reused; one that failed or let the
    // picture go is replaced. Two saves with no begin between them can thus share one read.
    if (!readBack_ || (!readBack_->isReading() && !readBack_->getImage())) {
        readBack_ = PixelReadBack::start(texture_.get());
        if (readBack_)
            readBack_->setKeepsImage(false);
    }
    return readBack_.get();
}

// True means only that the save was taken on: later failures reach `done`, while on false `done`
// is not called.
bool RenderTexture::saveToFile(const std::string& path, std::function<void(bool)> done) {
    PixelReadBack* read = GraphicsDevice::current() ? startReadBack() : nullptr;
    if (!read) {
        ENGINE_LOG_WARN("render texture: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    read->whenDone([path, done = std::move(done)](Image* image) {
        if (image) {
            PngWriter::writeAsync(*image, path, done);
        } else if (done) {
            done(false);
        }
    });
    return true;
}

}  // namespace engine
