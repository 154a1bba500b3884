#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItemImage.h"

// The button bar shared by the making screens: a settings button in the top-left corner that
// unfolds a column (home, music, screenshot, the maker's common page, back to the model
// selection) and folds it away again, and a pulsing "next" button at the right edge that a
// screen shows when its work is done. Built once, when first asked for.
class VexoButtonLayer : public engine::Layer {
  public:
    // The click of every button, and the chime of the next button appearing.
    static constexpr const char* kClickSound = "click_btn.mp3";
    static constexpr const char* kNextSound = "lingling.mp3";

    static VexoButtonLayer* getInstance();
    static void resetInstance();
    const char* getClassName() const override { return "VexoButtonLayer"; }

    // Builds the bar (folded).
    void onRun();
    void onEnter() override;
    // While unfolded the layer takes every touch that misses the buttons, and folds the bar.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Adapts the bar to the current scene (before each screen is built).
    void changeScene();
    // Shows (with a sparkle and a chime, only when it was hidden) or hides the next button.
    void onNextVisible(bool visible);

    // The handlers; a null sender means "called by the game", which keeps onSetOff silent.
    void onSetOn(engine::Ref* sender);
    void onSetOff(engine::Ref* sender);
    void onHome(engine::Ref* sender);
    void onMusicOff(engine::Ref* sender);
    void onMusicOn(engine::Ref* sender);
    void onNext(engine::Ref* sender);
    void onSave(engine::Ref* sender);
    void onCommon(engine::Ref* sender);
    void onMap(engine::Ref* sender);

    // The distance between neighbouring buttons of the column, window pixels.
    float getStep() const;

    engine::MenuItemImage* getSetOnButton() const { return setOn_; }
    engine::MenuItemImage* getSetOffButton() const { return setOff_; }
    engine::MenuItemImage* getHomeButton() const { return home_; }
    engine::MenuItemImage* getMusicOnButton() const { return musicOn_; }
    engine::MenuItemImage* getMusicOffButton() const { return musicOff_; }
    engine::MenuItemImage* getNextButton() const { return next_; }
    engine::MenuItemImage* getSaveButton() const { return save_; }
    engine::MenuItemImage* getCommonButton() const { return common_; }
    engine::MenuItemImage* getMapButton() const { return map_; }
    engine::Menu* getColumnMenu() const { return columnMenu_; }
    engine::Node* getMoreGamesView() const { return moreGames_; }

  private:
    VexoButtonLayer() = default;
    engine::MenuItemImage* makeButton(const char* picture,
                                      void (VexoButtonLayer::*handler)(engine::Ref*));
    // Drops the button's actions, then moves it and turns it over 0.3 s, eased, and turns it
    // back over 0.1 s; `hideAfter` hides it at the end.
    void moveButton(engine::Node* button, const engine::Vec2& to, float angle, bool unfolding,
                    bool hideAfter);
    void updateMusicButtons();

    engine::MenuItemImage* setOn_ = nullptr;
    engine::MenuItemImage* setOff_ = nullptr;
    engine::MenuItemImage* home_ = nullptr;
    engine::MenuItemImage* musicOn_ = nullptr;
    engine::MenuItemImage* musicOff_ = nullptr;
    engine::MenuItemImage* next_ = nullptr;
    engine::MenuItemImage* save_ = nullptr;
    engine::Node* moreGames_ = nullptr;
    engine::MenuItemImage* common_ = nullptr;
    engine::MenuItemImage* map_ = nullptr;
    engine::Menu* columnMenu_ = nullptr;
    float margin_ = 10.0f;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
