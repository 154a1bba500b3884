#pragma once

#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Fetches the privacy policy from the maker's web service as HTML, turns it into plain lines
// and keeps the text in memory for the run.
class YinSiZhengCeManager {
  public:
    YinSiZhengCeManager(const YinSiZhengCeManager&) = delete;
    YinSiZhengCeManager& operator=(const YinSiZhengCeManager&) = delete;

    static YinSiZhengCeManager* getInstance();
    static void resetInstance();

    static constexpr const char* kTag = "http_yinsizhengce";
    static constexpr const char* kQuery = "/port/api/protocal?p_type=1";

    // Sends the policy request, unless one is already on its way.
    void addYinSiHttp();
    void onResponseCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Stores the policy HTML as plain lines, each followed by "\n".
    void decodeNeiRong(const std::string& html);
    // Cuts `text` at every `separator`; the rest after the last one only when not empty; no
    // piece at all gives the whole text.
    static std::vector<std::string> decodeNeiRongQie(const std::string& text,
                                                     const std::string& separator);
    // Removes the tags of a line, then decodes its character references: the common named and
    // the numeric ones become their characters, any other "&...;" one space.
    static std::string decodeNeiRongQu(const std::string& line);

    virtual std::string getYinSiNeiRong() const { return text_; }
    virtual void setYinSiNeiRong(const std::string& text) { text_ = text; }

    bool isRequestInFlight() const { return inFlight_; }

  protected:
    YinSiZhengCeManager() = default;
    virtual ~YinSiZhengCeManager() = default;

  private:
    std::string text_;
    bool inFlight_ = false;
};
