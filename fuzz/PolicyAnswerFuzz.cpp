// The policy answer of the maker's web service as the policy text service takes it: the bytes
// are the body of a successful answer to the policy request. A usable answer replaces the text;
// anything else keeps the text that was there.
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "game/privacy/YinSiZhengCeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    YinSiZhengCeManager* policy = YinSiZhengCeManager::getInstance();
    const std::string before = "An earlier policy\n";
    policy->setYinSiNeiRong(before);

    auto* request = engine::HttpRequest::create();
    request->setTag(YinSiZhengCeManager::kTag);
    auto response = engine::RefPtr<engine::HttpResponse>::adopt(
        new engine::HttpResponse(request, true, 200, std::vector<char>(data, data + size), ""));
    policy->onResponseCallback(nullptr, response.get());

    const std::string after = policy->getYinSiNeiRong();
    fuzzCheck(!after.empty() && after.back() == '\n', "policy answer",
              "the stored text is not whole lines");
    fuzzCheck(after.size() <= before.size() || after.size() <= size, "policy answer",
              "the stored text is longer than the answer it came from");
    return 0;
}
