#include "engine/render/TextRasterizer.h"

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

void wrapParagraph(const std::string& text, float maxWidth,
                   const std::function<float(const std::string&)>& measure,
                   std::vector<std::string>* out) {
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        // The next word with the spaces before it.
        size_t j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;
        while (j < text.size() && text[j] != ' ')
            ++j;
        const std::string word = text.substr(i, j - i);
        const std::string candidate = line + word;
        if (line.empty() || measure(candidate) <= maxWidth) {
            line = candidate;
        } else {
            out->push_back(line);
            const size_t first = word.find_first_not_of(' ');
            line = first == std::string::npos ? "" : word.substr(first);
        }
        // A word wider than the whole line is broken between characters.
        while (measure(line) > maxWidth && line.size() > 1) {
            size_t cut = 0, fit = 0;
            while (cut < line.size()) {
                const size_t next = cut + sequenceLength((unsigned char)line[cut]);
                if (fit > 0 && measure(line.substr(0, next)) > maxWidth)
                    break;
                fit = next;
                cut = next;
            }
            if (fit >= line.size())
                break;
            out->push_back(line.substr(0, fit));
            line = line.substr(fit);
        }
        i = j;
    }
    out->push_back(line);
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
