#include "game/promo/AppNameFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One line: control characters (line breaks, tabs) become spaces.
std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return out;
}

std::string withEllipsis(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text + AppNameFit::kEllipsis;
}

}  // namespace

AppNameFit::Result AppNameFit::fit(const std::string& text, bool shortened, float width,
                                   float fontSize, const Measure& measure) {
    const std::string line = oneLine(text);
    const std::string whole = shortened ? withEllipsis(line) : line;
    auto fits = [&](const std::string& s, float size) {
        return std::ceil(measure(s, size)) <= width;
    };
    if (width <= 0 || fits(whole, fontSize))
        return {whole, fontSize};

    // The font draws whole pixel sizes: try each one down to the smallest allowed.
    const float smallest = std::max(1.0f, std::ceil(fontSize * kMinScale));
    if (fits(whole, smallest)) {
        float size = std::floor(fontSize);
        if (size >= fontSize)
            size -= 1;
        while (size > smallest && !fits(whole, size))
            size -= 1;
        return {whole, std::max(size, smallest)};
    }

    // Cut: the most whole characters of the name that fit with the ellipsis. The width grows
    // with the number of characters, so the longest fitting cut is found by doubling and then
    // halving, which never measures much more than what is shown.
    std::vector<size_t> ends;  // byte length of the first 1, 2, ... characters
    for (size_t i = 1; i <= line.size(); ++i) {
        if (i == line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    }
    auto cutFits = [&](size_t characters) {
        return fits(withEllipsis(line.substr(0, ends[characters - 1])), smallest);
    };
    // A shortened name may show all its characters; a whole one at most all but one.
    const size_t most = shortened || ends.empty() ? ends.size() : ends.size() - 1;
    if (most == 0 || !cutFits(1))
        return {fits(kEllipsis, smallest) ? kEllipsis : "", smallest};
    size_t good = 1, bad = most + 1;
    while (good * 2 < bad && cutFits(good * 2))
        good *= 2;
    bad = std::min(bad, good * 2);
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        if (cutFits(mid))
            good = mid;
        else
            bad = mid;
    }
    return {withEllipsis(line.substr(0, ends[good - 1])), smallest};
}
