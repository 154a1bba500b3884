#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/widget/MenuItem.h"

namespace engine {

// A menu button drawn with pictures: the normal picture, a pressed picture shown while the finger
// is on it and a disabled picture shown while it is disabled (each falls back to the normal one
// when not given). The item's content size is the normal picture's size.
class MenuItemImage : public MenuItem {
  public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);

    const char* getClassName() const override { return "MenuItemImage"; }

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

  protected:
    MenuItemImage() = default;
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, Callback callback);

  private:
    Sprite* addImage(const std::string& file);
    // Shows exactly the picture that matches the item's state.
    void updateImages();

    Sprite* normal_ = nullptr;    // children of this item; not owned here
    Sprite* selected_ = nullptr;  // null when no pressed picture was given
    Sprite* disabled_ = nullptr;  // null when no disabled picture was given
};

}  // namespace engine
