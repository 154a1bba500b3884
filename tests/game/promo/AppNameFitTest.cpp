// Fitting an app's name into the width of its label, against a font whose characters are all
// 10 pixels wide at 16 pixels (so 7.5 at the smallest size, 12).
#include "game/promo/AppNameFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t characters(const std::string& text) {
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

float evenWidth(const std::string& text, float size) {
    return float(characters(text)) * 10.0f * size / 16.0f;
}

const std::string kEllipsis = AppNameFit::kEllipsis;

struct Case {
    const char* name;
    std::string text;
    bool shortened;
    float width;
    std::string shown;
    float size;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class AppNameFitCases : public ::testing::TestWithParam<Case> {};

TEST_P(AppNameFitCases, ShowsWhatFits) {
    const Case& c = GetParam();
    const AppNameFit::Result r = AppNameFit::fit(c.text, c.shortened, c.width, 16, evenWidth);
    EXPECT_EQ(r.text, c.shown);
    EXPECT_FLOAT_EQ(r.fontSize, c.size);
    if (c.width > 0) {
        EXPECT_LE(evenWidth(r.text, r.fontSize), c.width);
    }
}

// Three-byte characters (each one of the even width).
std::string sweets(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\xE7\x94\x9C";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Names, AppNameFitCases,
    ::testing::Values(
        Case{"FitsAsItIs", "Pie Pilot", false, 150, "Pie Pilot", 16},
        // 18 characters: 180 at 16, 157.5 at 14, 146.25 at 13.
        Case{"ShrinksToTheLargestSizeThatFits", "Cupcake Carousel 2", false, 150,
             "Cupcake Carousel 2", 13},
        // 38 characters do not fit even at 12: 19 characters and the ellipsis do (150).
        Case{"CutsWithAnEllipsisAtTheSmallestSize", "Cupcake Carousel Deluxe Edition Extra!", false,
             150, "Cupcake Carousel De" + kEllipsis, 12},
        Case{"ACutDropsTheSpacesBeforeTheEllipsis", "Cupcake Carousel   Deluxe Edition", false, 150,
             "Cupcake Carousel" + kEllipsis, 12},
        // A short name of a longer name shows that it was cut, however much room there is.
        Case{"AShortNameEndsWithAnEllipsis", "Cupcake Carousel D", true, 400,
             "Cupcake Carousel D" + kEllipsis, 16},
        Case{"AShortNameEndingInASpace", "Cupcake Carousel ", true, 400,
             "Cupcake Carousel" + kEllipsis, 16},
        Case{"AShortNameThatMustShrink", "Cupcake Carousel D", true, 150,
             "Cupcake Carousel D" + kEllipsis, 12},
        Case{"LineBreaksShowAsSpaces", "Pie\nPilot\t2", false, 150, "Pie Pilot 2", 16},
        Case{"ACutNeverSplitsACharacter", sweets(30), false, 100, sweets(12) + kEllipsis, 12},
        Case{"NoKnownWidthLeavesTheName", "Cupcake Carousel Deluxe Edition", false, 0,
             "Cupcake Carousel Deluxe Edition", 16},
        Case{"RoomForTheEllipsisAlone", "Cupcake Carousel", false, 10, kEllipsis, 12},
        Case{"RoomForNothing", "Cupcake Carousel", false, 5, "", 12}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(AppNameFit, AVeryLongNameIsMeasuredLittleMoreThanTwiceWhole) {
    // 5,000 characters: each check of the whole name measures them all; the cut itself measures
    // only a little more than what is shown, not every shorter beginning of the name.
    const std::string name(5000, 'a');
    size_t measured = 0;
    int calls = 0;
    auto counting = [&](const std::string& text, float size) {
        measured += text.size();
        ++calls;
        return evenWidth(text, size);
    };
    const AppNameFit::Result r = AppNameFit::fit(name, false, 150, 16, counting);
    EXPECT_EQ(r.text, std::string(19, 'a') + kEllipsis);
    EXPECT_LT(measured, 2 * name.size() + 400);
    EXPECT_LT(calls, 20);
}

}  // namespace
