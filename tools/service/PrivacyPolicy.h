#pragma once

#include <string>

namespace service {

// The privacy policy of the game as the service hands it out: HTML paragraphs with "<br/>"
// line breaks and a few entities, and the JSON answer that carries it.
class PrivacyPolicy {
  public:
    PrivacyPolicy() = delete;

    static const std::string& html();
    // A policy of exactly `words` words in the same markup: paragraphs of about a hundred
    // words with a line break inside and an entity now and then.
    static std::string longHtml(int words);
    // {"code":0,"msg":"success","data":{"p_content":"<p>..."}}, with `html` or the game's own.
    static std::string answerJson();
    static std::string answerJson(const std::string& html);
};

}  // namespace service
