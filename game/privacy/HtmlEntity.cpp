/*
 * Turns the name of a character reference into UTF-8 bytes. A name that starts with '#' goes
 * through numeric, decodable and utf8 in that order; others are compared, case and all, with two
 * tables, and the code point found goes to utf8. utf8 checks nothing itself, so whatever reaches
 * it has to be a valid code point: decodable sees to that for numbers, the tables for names.
 */
#include "game/privacy/HtmlEntity.h"

#include <cstdint>

namespace {

// U+00A0 to U+00FF, in order.
const char* const kLatin1[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// A code point stored beside its name, for characters too scattered to follow from the position in
// a table as those of kLatin1 do.
struct Named {
    const char* name;
    uint32_t codePoint;
};
const Named kOthers[] = {
    {"quot", 0x22},     {"amp", 0x26},      {"apos", 0x27},    {"lt", 0x3C},
    {"gt", 0x3E},       {"OElig", 0x152},   {"oelig", 0x153},  {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},   {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},  {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},
    {"rarr", 0x2192},   {"uarr", 0x2191},   {"darr", 0x2193},  {"hearts", 0x2665},
};

// Puts the top bits in a lead byte that tells the length and six bits in each byte after it:
// U+00E9 gives C3 A9, U+20AC gives E2 82 AC. Below 0x80 the one byte is the code point itself.
std::string utf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// "#233" or "#xE9": the code point, or 0 when the digits are missing, bad or too many.
uint32_t numeric(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    // Eight digits are the most that cannot overflow 32 bits: FFFFFFFF just fits. Leading zeros
    // count as digits too.
    if (digits.empty() || digits.size() > 8)
        return 0;
    uint32_t value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return 0;
        // "E9" goes 14, then 14 * 16 + 9 = 233.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    return value;
}

bool decodable(uint32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return false;  // control characters
    // Surrogates are halves of UTF-16 pairs and no characters by themselves; above 0x10FFFF
    // Unicode ends.
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::string decodeHtmlEntity(std::string_view name) {
    if (!name.empty() && name[0] == '#') {
        // The 0 that numeric returns for bad digits is below 0x20, so decodable turns it down like
        // any control character.
        const uint32_t cp = numeric(name.substr(1));
        return decodable(cp) ? utf8(cp) : std::string();
    }
    // The position gives the code point: "eacute" sits at 73, and 0xA0 + 73 = 0xE9. A name put in
    // or taken out would shift all after it.
    for (size_t i = 0; i < 96; ++i) {
        if (name == kLatin1[i])
            return utf8(0xA0 + static_cast<uint32_t>(i));
    }
    for (const Named& n : kOthers) {
        if (name == n.name)
            return utf8(n.codePoint);
    }
    return "";
}
