#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A node that shows a picture (or a rectangle of it). Anchor point (0.5, 0.5) by default; its
// content size is the picture's size. A picture that cannot be found gives one log line and an
// empty sprite.
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);

    const char* getClassName() const override { return "Sprite"; }

    // Replaces the picture by name; the new picture's size becomes the content size.
    void setTexture(const std::string& file);
    // Replaces the picture; the whole texture is shown and its size becomes the content size.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The name the picture was asked for ("" for none or a texture given directly).
    const std::string& getTextureName() const { return textureName_; }

    // Shows a rectangle of the texture, in texture pixels from its top-left corner; the
    // rectangle's size becomes the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;

  protected:
    Sprite();

  private:
    RefPtr<Texture> texture_;
    std::string textureName_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
