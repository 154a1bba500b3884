#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/plist/PlistValue.h"

namespace engine {

// Reads property-list XML (the Apple "plist" text format: <dict>, <array>, <string>,
// <integer>, <real>, <true/>, <false/>, <date> and <data> as text) through pugixml. Files are
// found through the FileUtils search paths. A missing or malformed file, or one whose root is of
// another kind than asked for, gives an empty result and one log line.
class PropertyList {
  public:
    PropertyList() = delete;

    // A file whose root element is an <array> of <dict> (the language files). Elements of the
    // array that are not dictionaries are skipped with one log line for the file.
    static std::vector<ValueMap> readArrayOfDictionaries(const std::string& file);
    // A file whose root element is a <dict> (particle systems).
    static ValueMap readDictionary(const std::string& file);

    // The same over XML text; `origin` names the text in log lines.
    static std::vector<ValueMap> parseArrayOfDictionaries(std::string_view xml,
                                                          const std::string& origin);
    static ValueMap parseDictionary(std::string_view xml, const std::string& origin);
};

}  // namespace engine
