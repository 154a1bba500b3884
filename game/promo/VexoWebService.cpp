#include "game/promo/VexoWebService.h"

namespace {
std::string gBaseUrl;
}

void VexoWebService::setBaseUrl(const std::string& url) {
    gBaseUrl = url;
    while (!gBaseUrl.empty() && gBaseUrl.back() == '/')
        gBaseUrl.pop_back();
}

const std::string& VexoWebService::getBaseUrl() {
    return gBaseUrl;
}

std::string VexoWebService::url(const std::string& pathAndQuery) {
    return gBaseUrl + pathAndQuery;
}
