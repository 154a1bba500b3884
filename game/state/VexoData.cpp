/*
 * Creates and drops the single shared record, and cuts strings into pieces for callers.
 */
#include "game/state/VexoData.h"

#include "engine/core/ResetRegistry.h"

namespace {
VexoData* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoData",
                                          [] { VexoData::resetInstance(); });
}  // namespace

VexoData* VexoData::getInstance() {
    if (!gInstance)
        gInstance = new VexoData();
    return gInstance;
}

void VexoData::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

std::vector<std::string> VexoData::getStringVector(const std::string& text,
                                                   const std::string& separator) {
    std::vector<std::string> pieces;
    // find() would match an empty separator without ever moving on, so the loop below would not
    // end; the text is returned whole instead.
    if (separator.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    // With "," as separator, "a,,b," gives "a", "" and "b": after the last cut, from is 5, the
    // text's length, so no tail is added.
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    if (from < text.size())
        pieces.push_back(text.substr(from));
    return pieces;
}
