#pragma once

// The promoted apps of the maker, fetched from its web service.
class AppManager {
  public:
    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

    static AppManager* getInstance();
    static void resetInstance();

    // The recommend flag of the list entry that names this game itself; decides between the
    // host's "onApp" and "onDownApp".
    bool getOwnType() const { return ownType_; }
    void setOwnType(bool v) { ownType_ = v; }

  private:
    AppManager() = default;
    bool ownType_ = true;
};
