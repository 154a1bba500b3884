#include "engine/json/JsonDocument.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/CostMeter.h"

namespace engine {

namespace {

// nlohmann's tree builder, keeping a syntax error's message instead of throwing it: parse errors
// are ordinary here (a broken file, a bad answer), and the browser build catches no exceptions.
struct TreeKeepingTheError : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    explicit TreeKeepingTheError(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& error) {
        message = error.what();
        return false;
    }
    std::string message;
};

}  // namespace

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
    TreeKeepingTheError tree(*doc.json_);
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &tree)) {
        doc.ok_ = true;
    } else {
        *doc.json_ = nlohmann::json();
        doc.error_ = tree.message;
    }
    return doc;
}

JsonValue JsonDocument::root() const {
    return ok_ ? JsonValue(json_.get()) : JsonValue();
}

}  // namespace engine
