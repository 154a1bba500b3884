/*
 * Converts text by decoding it to code points and encoding those again, in both directions.
 * Malformed input never stops a conversion: the bad byte or lone surrogate becomes U+FFFD and
 * reading goes on behind it. The Java functions are thin wrappers that pass explicit lengths, so
 * an embedded NUL survives the crossing.
 */
#include "game/host/jni/JavaText.h"

#include <vector>

namespace javatext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(std::u16string* out, char32_t c) {
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
    } else {
        // Splits the 20 bits left after the subtraction into two halves: U+1F369 leaves 0xF369,
        // which gives 0xD83C and 0xDF69.
        c -= 0x10000;
        out->push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for the whole result, since no input byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this sequence length; anything lower is an overlong
        // form.
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // "E2 82" at the end of the text fails here, and each of its two bytes then becomes its
        // own U+FFFD.
        bool ok = i + static_cast<size_t>(extra) < n;  // the continuation bytes are there
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char f = s[i + static_cast<size_t>(k)];
            if ((f & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (f & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values beyond Unicode and
        // encoded surrogates, which would otherwise form broken UTF-16.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skipping just the lead byte keeps a good character behind it: C3 41 gives U+FFFD,
            // then "A".
            ++i;  // resynchronise on the next byte
            continue;
        }
        appendUtf16(&out, c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in appendUtf16; the extra increment consumes the low half, which
            // would otherwise be read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        appendUtf8(&out, c);
    }
    return out;
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* env, jstring value) {
    if (!value)
        return "";
    const jsize length = env->GetStringLength(value);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards.
    if (length > 0)
        env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

}  // namespace javatext
