#pragma once

#include <cstdint>
#include <string>

#include "game/view/VexoBaseView.h"

class VexoListView;

// One item of an item strip: a picture (the child "icon") centred in the item, tinted grey
// while it is the chosen item. Subclasses say what choosing it does (onClick).
class VexoListIconView : public VexoBaseView {
  public:
    static VexoListIconView* create();
    const char* getClassName() const override { return "VexoListIconView"; }

    // What choosing the item does; the base does nothing.
    virtual void onClick();
    // The item's number within its strip (1-based in the game); a negative number is never
    // dragged out of the strip.
    virtual int32_t getIconNum() const { return iconNum_; }
    virtual void setIconNum(int32_t num) { iconNum_ = num; }
    // Which kind of item it is (the subclass gives it meaning).
    virtual int32_t getIconStyle() const { return iconStyle_; }
    virtual void setIconStyle(int32_t style) { iconStyle_ = style; }
    // The strip that shows the item (not owned).
    virtual VexoListView* getListView() const { return listView_; }
    virtual void setListView(VexoListView* list) { listView_ = list; }
    // The picture shown.
    virtual const std::string& getFileName() const { return fileName_; }
    virtual void setFileName(const std::string& file) { fileName_ = file; }

    // Shows the picture `path`: the first picture becomes the child "icon" and the item's size
    // becomes the picture's times 1.28 (anchor at the centre); a later one goes into "icon".
    // The picture sits at the centre of the item's size.
    void addFile(const std::string& path);
    // The child "icon" grey when `selected`, white otherwise.
    void onClickEffect(bool selected);

    // How much larger than its picture an item is.
    static constexpr float kMargin = 1.28f;
    static constexpr engine::Color3B kSelectedColor{166, 166, 166};

  protected:
    VexoListIconView() = default;

    int32_t iconNum_ = 0;
    int32_t iconStyle_ = 0;
    VexoListView* listView_ = nullptr;
    std::string fileName_;
};
