/*
 * Downloads three app lists as JSON, keeps the entries that are neither installed nor repeated,
 * and then fetches their pictures. A request's tag carries its identity: a list tag selects the
 * flags and the vector to fill, a picture tag is the list's prefix plus the app name. A failed
 * list is sent again by a delayed action, while a failed picture only gets an earliest time that
 * requestPicture() checks. Once all three lists have answered, a node in the running scene keeps
 * asking for the next missing picture. Callbacks and delayed steps go through gInstance, which is
 * null after a reset.
 */
#include "game/promo/AppManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/json/JsonDocument.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"

namespace {

AppManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "AppManager",
                                          [] { AppManager::resetInstance(); });

// A picture of exactly 1024 by 1024 is still accepted.
constexpr int kMaxPictureSide = 1024;
// 1,048,576 bytes, the limit for a list's answer as well as for a picture.
constexpr size_t kMaxBody = 1u << 20;

// Answers of requests sent by an earlier manager (before a reset) are dropped.
void deliverList(engine::HttpClient* c, engine::HttpResponse* r) {
    if (gInstance)
        gInstance->onResponseCallback(c, r);
}
void deliverPicture(engine::HttpClient* c, engine::HttpResponse* r) {
    if (gInstance)
        gInstance->onResponseCallbackApp(c, r);
}

void removeAll(std::vector<std::string>* tags, const std::string& tag) {
    tags->erase(std::remove(tags->begin(), tags->end(), tag), tags->end());
}

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

double now() {
    return engine::Director::getInstance()->getTotalTime();
}

// Network text for a log line.
std::string shown(const std::string& text) {
    return engine::printableForLog(text);
}

// Which request an answer belongs to, for log lines: its tag and its address.
std::string requestOf(const engine::HttpResponse* response) {
    const engine::HttpRequest* request = response->getHttpRequest();
    return shown(request->getTag()) + " " + shown(request->getUrl());
}

// An optional member of a list entry: its text, or "" when missing or not a text.
std::string optionalText(const engine::JsonValue& v) {
    return v.asString("");
}

// An optional flag: a boolean as it is, a number when not 0; anything else is false.
bool optionalFlag(const engine::JsonValue& v) {
    if (v.isBool())
        return v.asBool();
    return v.isNumber() && v.asDouble(0) != 0;
}

}  // namespace

// Only the first "=" cuts: "x?id=abc&k=1" gives "abc&k=1".
std::string APP_TYPE::packageId() const {
    const size_t eq = app_link.find('=');
    return eq == std::string::npos ? app_link : app_link.substr(eq + 1);
}

AppManager* AppManager::getInstance() {
    if (!gInstance)
        gInstance = new AppManager();
    return gInstance;
}

void AppManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

AppManager::AppManager() : newBadgePattern(std::rand() % 6) {}

// Doubles from 1 s with each attempt up to 60 s, then varies the result by a factor of 0.75 to
// 1.25 so that retries do not fall in step. Attempt 3 has base 4 and waits 3 to 5 s; attempt 7
// reaches 64, is cut to 60 and waits 45 to 60 s, because the limit is applied again after the
// factor.
double AppManager::retryDelay(int attempt) {
    double base = 1.0;
    for (int i = 1; i < attempt && base < 60.0; ++i)
        base *= 2.0;
    base = std::min(base, 60.0);
    const double jitter = 0.75 + 0.5 * (static_cast<double>(std::rand() % 1001) / 1000.0);
    return std::min(base * jitter, 60.0);
}

void AppManager::addTuiChuAppHttp() {
    requestList({"/port/api/appList?type=1", kTuiChuTag, "tuichu_"});
}
void AppManager::addXinAppHttp() {
    requestList({"/port/api/appList?type=2", kXinTag, "xin_"});
}
void AppManager::addHuoBaoAppHttp() {
    requestList({"/port/api/appList?type=5", kHuoBaoTag, "huobao_"});
}

void AppManager::requestList(const ListKind& kind) {
    // The tag stays in listRequests_ after a good answer and leaves it only on failure, so a list
    // that has been answered is not asked for again.
    if (contains(listRequests_, kind.tag))
        return;
    auto* request = engine::HttpRequest::create();
    request->setUrl(VexoWebService::url(kind.query));
    request->setTag(kind.tag);
    request->setResponseCallback(deliverList);
    engine::HttpLimits limits = engine::HttpClient::getInstance()->getDefaultLimits();
    limits.maxBodyBytes = kMaxBody;
    request->setLimits(limits);
    engine::HttpClient::getInstance()->send(request);
    listRequests_.push_back(kind.tag);
}

void AppManager::retryListLater(const ListKind& kind) {
    // A tag without an entry starts at 0, so the first failure counts as attempt 1.
    const int failures = ++listFailures_[kind.tag];
    const double delay = retryDelay(failures);
    const std::string tag = kind.tag;
    // Holds a copy of the tag and no pointer to the manager, which may be deleted during the wait.
    auto resend = [tag] {
        if (!gInstance)
            return;
        if (tag == kTuiChuTag)
            gInstance->addTuiChuAppHttp();
        if (tag == kXinTag)
            gInstance->addXinAppHttp();
        if (tag == kHuoBaoTag)
            gInstance->addHuoBaoAppHttp();
    };
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is no node to time the delay, so the request goes out at once.
    if (!scene) {
        resend();
        return;
    }
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(delay)),
                                              engine::CallFunc::create(resend), nullptr));
}

bool* AppManager::answeredFlag(const std::string& tag) {
    if (tag == kTuiChuTag)
        return &TuiChuAnswered;
    if (tag == kXinTag)
        return &XinAnswered;
    // Any other tag would end here too; the caller has already turned unknown tags away through
    // filledFlag().
    return &HuoBaoAnswered;
}

bool* AppManager::filledFlag(const std::string& tag) {
    if (tag == kTuiChuTag)
        return &IsTuiChu;
    if (tag == kXinTag)
        return &IsXin;
    if (tag == kHuoBaoTag)
        return &IsHuoBao;
    // Null marks a tag that belongs to no list, and onResponseCallback() then ignores the answer.
    return nullptr;
}

std::vector<APP_TYPE>* AppManager::listFor(const std::string& tag) {
    if (tag == kTuiChuTag)
        return &tuiChuList;
    if (tag == kXinTag)
        return &xinList;
    if (tag == kHuoBaoTag)
        return &huoBaoList;
    return nullptr;
}

const char* AppManager::nameFor(const std::string& tag) const {
    if (tag == kTuiChuTag)
        return "tuichu_app";
    if (tag == kXinTag)
        return "xin_app";
    return "huobao_app";
}

void AppManager::onResponseCallback(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest())
        return;
    const std::string tag = response->getHttpRequest()->getTag();
    bool* filled = filledFlag(tag);
    if (!filled)
        return;
    // Rebuilt from the tag, because a retry needs the query as well.
    const ListKind kind =
        tag == kTuiChuTag ? ListKind{"/port/api/appList?type=1", kTuiChuTag, "tuichu_"}
        : tag == kXinTag  ? ListKind{"/port/api/appList?type=2", kXinTag, "xin_"}
                          : ListKind{"/port/api/appList?type=5", kHuoBaoTag, "huobao_"};
    const std::vector<char>& body = response->getResponseData();
    engine::JsonDocument doc;
    if (response->isSucceed())
        doc = engine::JsonDocument::parse(std::string_view(body.data(), body.size()));
    // A body that is not JSON is treated like a failed transfer. The tag has to leave
    // listRequests_ before the retry, or requestList() would take the request as still running and
    // send nothing.
    if (!response->isSucceed() || !doc.ok()) {
        removeAll(&listRequests_, tag);
        const std::string why =
            response->isSucceed() ? "not JSON: " + doc.error() : response->getErrorBuffer();
        ENGINE_LOG_INFO("http fail: %s (%s)", shown(why).c_str(), requestOf(response).c_str());
        retryListLater(kind);
        return;
    }
    // A later failure starts again from the shortest delay.
    listFailures_.erase(tag);
    // Answered, even with nothing: the views stop waiting on this list.
    *answeredFlag(tag) = true;
    // A list that was filled by an earlier answer is kept as it is, not merged with this one.
    if (*filled)
        return;

    const std::vector<std::string> installed = VexoData::getInstance()->getAppList();
    std::vector<APP_TYPE>& list = *listFor(tag);
    const engine::JsonValue apps = doc.root()["data"]["apps"];
    for (size_t i = 0; i < apps.size(); ++i) {
        const engine::JsonValue e = apps[i];
        // Only what the game shows and opens is required; the rest is read leniently.
        const char* required[] = {"app_name", "app_link", "app_image"};
        const char* missing = nullptr;
        for (const char* member : required) {
            if (!missing && !e[member].isString())
                missing = member;
        }
        if (missing) {
            ENGINE_LOG_WARN("AppList : entry %zu of %s skipped: \"%s\" is %s, not a text", i,
                            tag.c_str(), missing, e[missing].typeName());
            continue;
        }
        APP_TYPE app;
        app.app_id = e["app_id"].asInt(0);
        app.app_name = e["app_name"].asString();
        app.app_link = e["app_link"].asString();
        app.app_image = e["app_image"].asString();
        app.ac_image1 = optionalText(e["ac_image1"]);
        app.ac_image2 = optionalText(e["ac_image2"]);
        app.is_recommend = optionalFlag(e["is_recommend"]);
        ENGINE_LOG_DEBUG("AppList : is_recommend = %d", app.is_recommend ? 1 : 0);
        const std::string package = app.packageId();
        if (contains(installed, package)) {
            ENGINE_LOG_DEBUG("AppList : package_name = %s is installed", shown(package).c_str());
            *filled = true;
            if (package == kOwnPackage) {
                ownType_ = app.is_recommend;
                ENGINE_LOG_DEBUG("AppList : own type = %d", ownType_ ? 1 : 0);
            }
            continue;
        }
        ENGINE_LOG_DEBUG("AppList : package_name = %s is not installed", shown(package).c_str());
        // Compares links within this list only; the same app may stand in another list too.
        const bool duplicate = std::any_of(list.begin(), list.end(), [&](const APP_TYPE& a) {
            return a.app_link == app.app_link;
        });
        if (duplicate)
            continue;
        ENGINE_LOG_DEBUG("AppList : %s", tag.c_str());
        *filled = true;
        ENGINE_LOG_DEBUG("http %s name:%s\niamge:%s\nimage1:%s\nimage2:%s", nameFor(tag),
                         shown(app.app_name).c_str(), shown(app.app_image).c_str(),
                         shown(app.ac_image1).c_str(), shown(app.ac_image2).c_str());
        // Comes after the log lines, since the move leaves the strings of app unspecified.
        list.push_back(std::move(app));
    }
    // The picks are indexes into huoBaoList, so they are drawn only after the loop has completed
    // it.
    if (tag == kHuoBaoTag)
        drawBottomNew();

    // The pump starts once every list has answered, whether or not it brought apps.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The name check keeps a second pump out of the same scene.
    if (TuiChuAnswered && XinAnswered && HuoBaoAnswered && scene &&
        !scene->getChildByName("http_request_node")) {
        engine::Node* pump = engine::Node::create();
        pump->setName("http_request_node");
        scene->addChild(pump);
        pump->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.02f), engine::CallFunc::create([] {
                                         if (gInstance)
                                             gInstance->pumpPictures();
                                     }),
                                     nullptr)));
    }
}

// Draws six picks: the first from 0 to 5, the others from the whole list, or -1 when it is empty.
// Below 15 entries they stay as drawn and may repeat. From 15 on, picks are redrawn one at a time
// until neighbours differ by at least 2. Six such picks need 11 entries or more, as in 0, 2, 4, 6,
// 8, 10, so valid sets exist for the loop to find.
void AppManager::drawBottomNew() {
    const int n = static_cast<int>(huoBaoList.size());
    Bottom_New[0] = std::rand() % 6;
    for (int i = 1; i < 6; ++i)
        Bottom_New[i] = n > 0 ? std::rand() % n : -1;
    if (n < 15)
        return;
    for (;;) {
        const int bad = getNotGoodIndex();
        if (bad == 666)
            break;
        // The index refers to the order after getNotGoodIndex() has sorted the array, so it has to
        // be used before the next sort. The new value may clash again, hence the loop.
        Bottom_New[bad] = std::rand() % n;
        ENGINE_LOG_DEBUG("AppList : while (true)");
    }
}

// Sorts the picks in place, so comparing neighbours is enough to find a pair that is equal or
// adjacent. With 1, 4, 5, 9, 12, 14 the gaps are 3 and then 1, so it returns 2 and the 5 is
// redrawn. For an equal pair it returns the first of the two. 666 lies outside the array's indexes
// and means that all gaps are wide enough.
int AppManager::getNotGoodIndex() {
    std::sort(Bottom_New, Bottom_New + 6);
    for (int i = 0; i < 6; ++i)
        ENGINE_LOG_DEBUG("AppList : Bottom_New[%d] = %d", i, Bottom_New[i]);
    for (int i = 0; i < 5; ++i) {
        const int d = Bottom_New[i + 1] - Bottom_New[i];
        if (d < 2)
            return d != 0 ? i + 1 : i;
    }
    return 666;
}

// Goes through the lists in a fixed order, each from its last entry to its first, and stops at the
// first entry without a picture. While that picture is loading or waiting for a retry,
// requestPicture() does nothing and the pump still stops there, so it works on one picture at a
// time. An entry given an empty image no longer holds up the rest.
void AppManager::pumpPictures() {
    struct Walk {
        std::vector<APP_TYPE>* list;
        void (AppManager::*request)(int);
    };
    const Walk walks[] = {{&tuiChuList, &AppManager::addPngHttp2},
                          {&xinList, &AppManager::addPngHttp},
                          {&huoBaoList, &AppManager::addPngHttp3}};
    for (const Walk& w : walks) {
        for (int i = static_cast<int>(w.list->size()) - 1; i >= 0; --i) {
            if (!(*w.list)[static_cast<size_t>(i)].picture) {
                (this->*w.request)(i);
                return;
            }
        }
    }
}

void AppManager::addPngHttp2(int index) {
    requestPicture(tuiChuList, index, "tuichu_");
}
void AppManager::addPngHttp(int index) {
    requestPicture(xinList, index, "xin_");
}
void AppManager::addPngHttp3(int index) {
    requestPicture(huoBaoList, index, "huobao_");
}

void AppManager::requestPicture(std::vector<APP_TYPE>& list, int index, const char* prefix) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const APP_TYPE& app = list[static_cast<size_t>(index)];
    if (app.picture)
        return;
    // The prefix keeps the lists apart: an app named A has the tags "xin_A" and "huobao_A" and is
    // fetched once for each. Within one list, entries of the same name share a request.
    const std::string tag = prefix + app.app_name;
    if (contains(pictureRequests_, tag))
        return;
    auto retry = pictureRetries_.find(tag);
    // Callers may ask as often as every 0.02 s; this check makes them wait out the delay set by
    // the last failure.
    if (retry != pictureRetries_.end() && now() < retry->second.notBefore)
        return;
    auto* request = engine::HttpRequest::create();
    request->setUrl(app.app_image);
    request->setTag(tag);
    request->setResponseCallback(deliverPicture);
    engine::HttpLimits limits = engine::HttpClient::getInstance()->getDefaultLimits();
    limits.maxBodyBytes = kMaxBody;
    request->setLimits(limits);
    engine::HttpClient::getInstance()->send(request);
    pictureRequests_.push_back(tag);
}

void AppManager::onResponseCallbackApp(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest())
        return;
    const std::string tag = response->getHttpRequest()->getTag();
    // Starts empty and is handed out like this when the picture cannot be fetched.
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!response->isSucceed()) {
        // Without this, requestPicture() would treat the failed download as still running and
        // refuse the retry.
        removeAll(&pictureRequests_, tag);
        ENGINE_LOG_INFO("http fail: %s (%s)", shown(response->getErrorBuffer()).c_str(),
                        requestOf(response).c_str());
        if (!response->isPermanentFailure()) {
            PictureRetry& retry = pictureRetries_[tag];
            // No timer is started: the next pump tick or view retry after this moment sends the
            // request. The first failure gives a wait of 0.75 to 1.25 s.
            retry.notBefore = now() + retryDelay(++retry.failures);
            return;
        }
        // Asking again would fail the same way: the app is shown without its picture, so
        // that the views and the pump move on.
        ENGINE_LOG_WARN("http png %s: cannot be fetched; shown empty", shown(tag).c_str());
        pictureRetries_.erase(tag);
    } else {
        pictureRetries_.erase(tag);
        const std::vector<char>& body = response->getResponseData();
        const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
        int w = 0, h = 0;
        // The tests run from left to right, so the size is read and checked before the picture is
        // decoded, and one that is too large is not decoded at all.
        if (!engine::Image::readPngSize(bytes, body.size(), &w, &h) || w > kMaxPictureSide ||
            h > kMaxPictureSide || !image->initWithPngBytes(bytes, body.size())) {
            ENGINE_LOG_WARN("http png %s: not a usable picture (%d x %d); shown empty",
                            shown(tag).c_str(), w, h);
            // A new empty image replaces the one that a failed decode may have changed.
            image = engine::RefPtr<engine::Image>(engine::Image::create());
        }
    }
    struct Named {
        std::vector<APP_TYPE>* list;
        const char* prefix;
    };
    for (const Named& n :
         {Named{&tuiChuList, "tuichu_"}, Named{&xinList, "xin_"}, Named{&huoBaoList, "huobao_"}}) {
        // Does not stop at the first match: entries of the same name share this one image, and a
        // picture already set is left alone.
        for (APP_TYPE& app : *n.list) {
            if (!app.picture && n.prefix + app.app_name == tag) {
                app.picture = image;
                ENGINE_LOG_DEBUG("http png success");
            }
        }
    }
}
