/*
 * Holds one base address for the whole process and joins paths onto it by plain concatenation.
 */
#include "game/promo/VexoWebService.h"

#include "engine/core/ResetRegistry.h"

namespace {
std::string gBaseUrl;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoWebService",
                                          [] { VexoWebService::setBaseUrl(""); });
}  // namespace

void VexoWebService::setBaseUrl(const std::string& url) {
    gBaseUrl = url;
    // Paths bring their own leading slash, so "host//" is kept as "host".
    while (!gBaseUrl.empty() && gBaseUrl.back() == '/')
        gBaseUrl.pop_back();
}

const std::string& VexoWebService::getBaseUrl() {
    return gBaseUrl;
}

std::string VexoWebService::url(const std::string& pathAndQuery) {
    return gBaseUrl + pathAndQuery;
}
