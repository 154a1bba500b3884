#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/promo/APP_TYPE.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The maker's other apps: three lists fetched from its web service at start-up, without the
// apps already installed on the device, and their icons downloaded one at a time. The views of
// the cross-promotion only read these lists; nothing is saved.
class AppManager {
  public:
    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

    static AppManager* getInstance();
    static void resetInstance();

    static constexpr const char* kOwnPackage = "com.quorvel.Glimbake.durudo";
    static constexpr const char* kTuiChuTag = "http_tuichu_app";
    static constexpr const char* kXinTag = "http_xin_app";
    static constexpr const char* kHuoBaoTag = "http_huobao_app";

    // Requests one list (unless its request is out or it has come).
    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void onResponseCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Requests the icon of entry `index` of the exit, new and hot list.
    void addPngHttp2(int index);
    void addPngHttp(int index);
    void addPngHttp3(int index);
    void onResponseCallbackApp(engine::HttpClient* client, engine::HttpResponse* response);
    // One tick of the picture pump: asks for the next missing icon.
    void pumpPictures();

    // Sorts Bottom_New and returns the index of a value closer than 2 to its neighbour, or 666.
    int getNotGoodIndex();

    bool getisFirst() const { return isFirst_; }
    void setisFirst(bool v) { isFirst_ = v; }
    bool getOwnType() const { return ownType_; }
    void setOwnType(bool v) { ownType_ = v; }

    // Filled: the list has received at least one app.
    bool IsTuiChu = false;
    bool IsXin = false;
    bool IsHuoBao = false;
    // Answered: the list's answer has come, with apps or without.
    bool TuiChuAnswered = false;
    bool XinAnswered = false;
    bool HuoBaoAnswered = false;
    int newBadgePattern = 0;
    int Bottom_New[6] = {1, 6, 10, 20, 30, 40};
    std::vector<APP_TYPE> tuiChuList;
    std::vector<APP_TYPE> xinList;
    std::vector<APP_TYPE> huoBaoList;

    // The wait before a failed request of `attempt` failures in a row is sent again (seconds):
    // about 1 s, doubling up to 60 s, with a quarter of jitter either way.
    static double retryDelay(int attempt);
    // Request tags sent and not failed.
    const std::vector<std::string>& getListRequests() const { return listRequests_; }
    const std::vector<std::string>& getPictureRequests() const { return pictureRequests_; }

  private:
    AppManager();

    struct ListKind {
        const char* query;
        const char* tag;
        const char* prefix;
    };
    void requestList(const ListKind& kind);
    void retryListLater(const ListKind& kind);
    void requestPicture(std::vector<APP_TYPE>& list, int index, const char* prefix);
    void drawBottomNew();
    bool* filledFlag(const std::string& tag);
    bool* answeredFlag(const std::string& tag);
    std::vector<APP_TYPE>* listFor(const std::string& tag);
    const char* nameFor(const std::string& tag) const;

    bool ownType_ = true;
    bool isFirst_ = true;
    std::vector<std::string> pictureRequests_;
    std::vector<std::string> listRequests_;
    // Failures in a row of each list, and of each picture with the virtual time it may go again.
    std::map<std::string, int> listFailures_;
    struct PictureRetry {
        int failures = 0;
        double notBefore = 0;
    };
    std::map<std::string, PictureRetry> pictureRetries_;
};
