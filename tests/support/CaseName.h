#pragma once

#include <cmath>
#include <string>

namespace testsupport {

// A number as part of a test case's name (letters, digits and "_" only): 96 → "96",
// -96 → "Minus96", 50.9 → "50_9" (one decimal at most).
inline std::string caseNumber(float value) {
    const long tenths = std::lround(std::fabs(value) * 10);
    std::string text = (value < 0 ? "Minus" : "") + std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "_" + std::to_string(tenths % 10);
    return text;
}

}  // namespace testsupport
