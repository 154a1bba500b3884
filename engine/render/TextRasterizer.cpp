#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include "engine/core/ResetRegistry.h"

namespace engine {

namespace {
TextRasterizer* g_rasterizer = nullptr;

// Length in bytes of the UTF-8 sequence that starts with `c`.
size_t sequenceLength(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c & 0xe0) == 0xc0)
        return 2;
    if ((c & 0xf0) == 0xe0)
        return 3;
    if ((c & 0xf8) == 0xf0)
        return 4;
    return 1;
}

using Measure = std::function<float(const std::string&)>;

// The end of the character after the one at `at`.
size_t nextCharacter(const std::string& text, size_t at) {
    return std::min(text.size(), at + sequenceLength(static_cast<unsigned char>(text[at])));
}

// The end of the longest run of whole characters of `text` from `from` that is at most maxWidth
// wide, but at least one character; `width` gets the run's width. The run grows by doubling and
// is then narrowed by halving, so a piece of n characters costs about n·log n measured bytes,
// however long the rest of the text is.
size_t fittingEnd(const std::string& text, size_t from, float maxWidth, const Measure& measure,
                  float* width) {
    auto widthUpTo = [&](size_t end) { return measure(text.substr(from, end - from)); };
    size_t good = nextCharacter(text, from);
    *width = widthUpTo(good);
    if (*width > maxWidth)
        return good;
    size_t step = 1, bad = std::string::npos;
    while (good < text.size()) {
        size_t probe = good;
        for (size_t i = 0; i < step && probe < text.size(); ++i)
            probe = nextCharacter(text, probe);
        const float w = widthUpTo(probe);
        if (w > maxWidth) {
            bad = probe;
            break;
        }
        good = probe;
        *width = w;
        step *= 2;
    }
    if (bad == std::string::npos)
        return good;
    // Between `good` (fits) and `bad` (does not): the character ends in between, halved.
    std::vector<size_t> ends;
    for (size_t at = nextCharacter(text, good); at < bad; at = nextCharacter(text, at))
        ends.push_back(at);
    size_t low = 0, high = ends.size();  // ends[0, low) fit; ends[high, ...) do not
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const float w = widthUpTo(ends[mid]);
        if (w <= maxWidth) {
            good = ends[mid];
            *width = w;
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return good;
}

// The line being filled: its text and where each word lies in it.
struct LineInProgress {
    struct Word {
        size_t begin = 0;  // where its spaces start
        size_t start = 0;  // where the word itself starts
        size_t end = 0;
        float width = 0;  // of the word alone
    };
    std::string text;
    std::vector<Word> words;
    float width = 0;  // the sum of its words and spaces

    void append(const std::string& from, size_t begin, size_t start, size_t end, float wordWidth,
                float gap) {
        const size_t at = text.size();
        text.append(from, begin, end - begin);
        words.push_back({at, at + (start - begin), at + (end - begin), wordWidth});
        width += gap + wordWidth;
    }
};

// Wraps one paragraph (no "\n") at spaces. Each word is measured once and a line's width is taken
// as the sum of its words and spaces; a line that comes within a few pixels of maxWidth is
// measured whole before a word is added, and every finished line of several words is measured
// once more, so that kerning and bearings across words never make a line wider than maxWidth (its
// last words move on when they would). Words wider than a whole line are broken between
// characters by fittingEnd. The cost grows linearly with the paragraph.
void wrapParagraph(const std::string& text, float maxWidth, const Measure& measure,
                   std::vector<std::string>* out) {
    const float space = measure(" ");
    const float slack = space + 2;
    LineInProgress line;

    // Ends the line, keeping its first words as long as they fit; the others start the next.
    auto endLine = [&] {
        size_t keep = line.words.size();
        while (keep > 1 && measure(line.text.substr(0, line.words[keep - 1].end)) > maxWidth)
            --keep;
        if (keep == line.words.size()) {
            out->push_back(std::move(line.text));
            line = LineInProgress{};
            return;
        }
        const LineInProgress full = std::move(line);
        out->push_back(full.text.substr(0, full.words[keep - 1].end));
        line = LineInProgress{};
        for (size_t w = keep; w < full.words.size(); ++w) {
            const auto& word = full.words[w];
            const size_t begin = w == keep ? word.start : word.begin;
            line.append(full.text, begin, word.start, word.end, word.width,
                        float(word.start - begin) * space);
        }
    };

    bool broken = false;  // a line has ended: spaces that would start the next one are dropped
    size_t i = 0;
    while (i < text.size()) {
        // The next word with the spaces before it.
        size_t j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;
        size_t k = j;
        while (k < text.size() && text[k] != ' ')
            ++k;
        const float wordWidth = k > j ? measure(text.substr(j, k - j)) : 0;
        const float gap = float(j - i) * space;
        if (line.text.empty()) {
            if (!broken)
                line.append(text, i, j, k, wordWidth, gap);
            else if (k > j)
                line.append(text, j, j, k, wordWidth, 0);
        } else {
            const float sum = line.width + gap + wordWidth;
            bool fits = sum <= maxWidth - slack;
            if (!fits && sum <= maxWidth + slack)
                fits = measure(line.text + text.substr(i, k - i)) <= maxWidth;
            if (!fits) {
                endLine();
                broken = true;
                continue;  // the same word again, on the next line
            }
            line.append(text, i, j, k, wordWidth, gap);
        }
        // A line of one word wider than maxWidth is broken between characters.
        if (line.words.size() == 1 && line.width > maxWidth && line.text.size() > 1) {
            const std::string whole = std::move(line.text);
            line = LineInProgress{};
            size_t from = 0;
            for (;;) {
                float width = 0;
                const size_t end = fittingEnd(whole, from, maxWidth, measure, &width);
                if (end >= whole.size()) {
                    line.append(whole, from, from, whole.size(), width, 0);
                    break;
                }
                out->push_back(whole.substr(from, end - from));
                from = end;
            }
        }
        i = k;
    }
    endLine();
}

}  // namespace

TextRasterizer* TextRasterizer::current() {
    return g_rasterizer;
}

void TextRasterizer::setCurrent(TextRasterizer* rasterizer) {
    g_rasterizer = rasterizer;
}

std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth > 0)
            wrapParagraph(paragraph, maxWidth, measure, &lines);
        else
            lines.push_back(paragraph);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "TextRasterizer",
                                  [] { TextRasterizer::setCurrent(nullptr); });
}  // namespace

}  // namespace engine
