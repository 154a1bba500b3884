#pragma once

#include <string>

// The base address of the maker's web service (the program's --service-url).
class VexoWebService {
  public:
    VexoWebService() = delete;

    static void setBaseUrl(const std::string& url);
    static const std::string& getBaseUrl();
    // The base address joined with `pathAndQuery` ("/port/api/...").
    static std::string url(const std::string& pathAndQuery);
};
