// The app-list answer of the maker's web service as the app-list service takes it: the bytes are
// the body of a successful answer, handed to the service under each of the three list tags in
// turn, then once more under the first (a list that has come ignores a second answer).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/frame/Director.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "game/promo/AppManager.h"
#include "game/state/VexoData.h"

namespace {

void check(bool ok, const char* what) {
    fuzzCheck(ok, "app list", what);
}

void answer(const char* tag, const std::vector<char>& body) {
    auto* request = engine::HttpRequest::create();
    request->setTag(tag);
    auto response = engine::RefPtr<engine::HttpResponse>::adopt(
        new engine::HttpResponse(request, true, 200, body, ""));
    AppManager::getInstance()->onResponseCallback(nullptr, response.get());
}

void checkList(const std::vector<APP_TYPE>& list, bool filled,
               const std::vector<std::string>& installed) {
    std::set<std::string> links;
    for (const APP_TYPE& app : list) {
        check(links.insert(app.app_link).second, "two records of one list share a link");
        check(std::find(installed.begin(), installed.end(), app.packageId()) == installed.end(),
              "an installed app is listed");
        check(!app.picture, "a record came with a picture before any download");
    }
    check(list.empty() || filled, "a list holds apps but is not marked filled");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    // A running scene: a failed answer schedules its retry on it (no frame runs, so nothing is
    // sent), and the picture pump is set up on it once every list has answered.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    const std::vector<std::string> installed = {AppManager::kOwnPackage, "com.quorvel.glazegarden"};
    VexoData::getInstance()->setAppList(installed);

    const std::vector<char> body(data, data + size);
    for (const char* tag : {AppManager::kTuiChuTag, AppManager::kXinTag, AppManager::kHuoBaoTag})
        answer(tag, body);
    AppManager* apps = AppManager::getInstance();
    const size_t exitApps = apps->tuiChuList.size();
    answer(AppManager::kTuiChuTag, body);
    check(apps->tuiChuList.size() == exitApps, "a second answer changed the list");

    checkList(apps->tuiChuList, apps->IsTuiChu, installed);
    checkList(apps->xinList, apps->IsXin, installed);
    checkList(apps->huoBaoList, apps->IsHuoBao, installed);

    // The "new" badges of the hot list's "more" pages point into the list.
    const int n = static_cast<int>(apps->huoBaoList.size());
    if (apps->HuoBaoAnswered && n > 0) {
        for (int i = 1; i < 6; ++i)
            check(apps->Bottom_New[i] >= 0 && apps->Bottom_New[i] < n, "a badge outside the list");
    }
    if (apps->HuoBaoAnswered && n >= 15) {
        for (int i = 0; i < 5; ++i)
            check(apps->Bottom_New[i + 1] - apps->Bottom_New[i] >= 2, "two badges too close");
    }
    return 0;
}
