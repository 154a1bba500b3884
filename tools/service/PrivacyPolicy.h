#pragma once

#include <string>

namespace service {

// The privacy policy of the game as the service hands it out: HTML paragraphs with "<br/>"
// line breaks and a few entities, and the JSON answer that carries it.
class PrivacyPolicy {
  public:
    PrivacyPolicy() = delete;

    static const std::string& html();
    // {"code":0,"msg":"success","data":{"p_content":"<p>..."}}
    static std::string answerJson();
};

}  // namespace service
