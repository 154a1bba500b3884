#pragma once

#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "game/view/SUIView.h"

// The full-screen viewer of the privacy policy: a spinner while the text has not come (asking
// for it every 0.5 s), then the text in a scroll view. Its close bar stays below any notch.
// A text of any length shows: it is cut into pages, each a label of its own stacked under the
// one before, and only the pages within a screen of the view hold their pictures.
class YinSiZhengCeKuangView : public SUIView {
  public:
    static YinSiZhengCeKuangView* create();
    const char* getClassName() const override { return "YinSiZhengCeKuangView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    engine::Node* getUINode() const override { return uiNode_; }
    void setUINode(engine::Node* n) override { uiNode_ = n; }

    // Moves the close bar below the notch and blacks out the area above the safe area.
    void addBuJu();
    // Shows the text when it is there, else asks for it and looks again in 0.5 s.
    void addNeiRong();

    // The whole part of the window's top inset (window pixels).
    static int topInset();

    // The texts of the pages of `text`: at most `maxBytes` bytes and `maxLines` lines each, cut
    // at line ends or, inside a longer line, at its last space that fits or else at a character
    // boundary. The line end or space at a cut is dropped, so that the pages joined by "\n"
    // give the text again (but for the spaces at cuts inside lines).
    static std::vector<std::string> splitPages(const std::string& text,
                                               size_t maxBytes = kPageBytes,
                                               size_t maxLines = kPageLines);
    static constexpr size_t kPageBytes = 1500;
    static constexpr size_t kPageLines = 40;
    // A page taller than this (label units) is cut again, well below the picture limit.
    static constexpr float kMaxPageHeight = 3000;

    // The page labels, top first (empty until the text shows).
    std::vector<engine::TextLabel*> getPages() const;
    // Gives the pages within a screen of the view their text (and so their pictures) and takes
    // it from the others; run every frame.
    void showNearPages();

  private:
    YinSiZhengCeKuangView() = default;
    // Lays the pages of `text` out from "info" downwards; their height in all (label units).
    float addPages(engine::Node* ui, engine::TextLabel* info, const std::string& text);

    struct Page {
        engine::TextLabel* label = nullptr;
        std::string text;
    };
    engine::Node* closeBar_ = nullptr;
    std::vector<Page> pages_;
};
