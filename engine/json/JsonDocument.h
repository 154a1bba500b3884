#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/json/JsonValue.h"

namespace engine {

// A parsed JSON text. Parsing never throws: malformed text gives a document whose `ok()` is
// false, whose error says where the text went wrong, and whose root is a null view.
//
// The project reads JSON through nlohmann-json: Debian ships it as one header, its parser can be
// run without exceptions (we never let one cross the engine boundary), and the same library also
// writes the settings file; see docs/services.md.
class JsonDocument {
  public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Parses UTF-8 JSON text (one value, any type, surrounded by white space only).
    static JsonDocument parse(std::string_view text);
    // The same for a worker thread: the frame loop's cost meter is not touched.
    static JsonDocument parseOffTheFrameLoop(std::string_view text);

    bool ok() const { return ok_; }
    // What went wrong ("" when ok), for one log line.
    const std::string& error() const { return error_; }
    JsonValue root() const;
    const nlohmann::json& json() const { return *json_; }

  private:
    std::unique_ptr<nlohmann::json> json_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
