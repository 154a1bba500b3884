#pragma once

#include <functional>
#include <string>

// How an app's name fits the width of its label: as it is when it fits; else in a smaller font,
// down to kMinScale of the label's size; else cut between two characters and ended with an
// ellipsis, at that smallest size. A name that is already a shortened one (the short name of a
// longer name) ends with the ellipsis too. Line breaks and other control characters of a name
// show as spaces, so a name is always one line.
class AppNameFit {
  public:
    AppNameFit() = delete;

    struct Result {
        std::string text;
        float fontSize = 0;
    };
    // Width in pixels of one line of text at a font size in pixels.
    using Measure = std::function<float(const std::string& text, float fontSize)>;

    // The smallest font, as a share of the label's own size.
    static constexpr float kMinScale = 0.75f;
    // "…", one character.
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";

    // `text` fitted into `width` pixels from `fontSize`; `shortened` says that `text` is the
    // beginning of a longer name. A width of 0 or less means no limit is known.
    static Result fit(const std::string& text, bool shortened, float width, float fontSize,
                      const Measure& measure);
};
