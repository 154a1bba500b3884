#pragma once

#include <string>
#include <string_view>

// The character an HTML character reference stands for, as UTF-8: `name` is what lies between
// '&' and ';' ("amp", "eacute", "#233", "#xE9"). The named ones are those of HTML 4 that a
// policy text uses (the Latin-1 set, the five markup characters and the common punctuation);
// numeric ones name any Unicode scalar value except the control characters. "" for anything
// else.
std::string decodeHtmlEntity(std::string_view name);
