#include "engine/json/JsonDocument.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/CostMeter.h"

namespace engine {

JsonDocument::JsonDocument() : json_(std::make_unique<nlohmann::json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::parse(std::string_view text) {
    CostMeter::Scope cost(CostMeter::Kind::Data);
    return parseOffTheFrameLoop(text);
}

JsonDocument JsonDocument::parseOffTheFrameLoop(std::string_view text) {
    JsonDocument doc;
    // The parser takes a NUL byte for the end of the text, which would let whatever follows it
    // through unread; JSON text never holds one (inside a string it must be escaped).
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        doc.error_ = "a NUL byte at offset " + std::to_string(nul);
        return doc;
    }
    try {
        *doc.json_ = nlohmann::json::parse(text.begin(), text.end());
        doc.ok_ = true;
    } catch (const std::exception& e) {
        // Parse errors (and allocation failures) end here, inside the engine.
        *doc.json_ = nlohmann::json();
        doc.error_ = e.what();
    }
    return doc;
}

JsonValue JsonDocument::root() const {
    return ok_ ? JsonValue(json_.get()) : JsonValue();
}

}  // namespace engine
