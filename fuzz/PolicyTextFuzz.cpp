// The policy's HTML as the policy text service turns it into plain lines: tags dropped, line
// breaks at "</p>" and "<br/>", character references decoded.
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "game/privacy/YinSiZhengCeManager.h"

namespace {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(more) >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    const std::string html(FuzzEnvironment::text(data, size));
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    policy->decodeNeiRong(html);
    const std::string text = policy->getYinSiNeiRong();

    fuzzCheck(!text.empty() && text.back() == '\n', "policy text", "the text is not whole lines");
    // Every tag, separator and reference is longer than what replaces it; only the last line
    // feed of a text without separators is added.
    fuzzCheck(text.size() <= html.size() + 1, "policy text", "the text grew");
    fuzzCheck(!validUtf8(html) || validUtf8(text), "policy text",
              "well-formed UTF-8 came out malformed");
    return 0;
}
