#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
class TextureProvider;
}  // namespace engine

// The screens of the game.
enum CURRENTSCENE : int {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_MAP = 3,
    SCENE_SELECT = 4,
    SCENE_MAKE = 5,
    SCENE_DRESSUP = 6,
    SCENE_SHOW = 7,
    SCENE_TROPHY = 8,
};

// Moves the game from one screen to the next and keeps the screen-scaling arithmetic every view
// uses: the game is laid out on a 680 × 1024 portrait design and scales itself to the window,
// whose size (W × H) is the device surface in pixels.
class VexoScreenManager {
  public:
    VexoScreenManager(const VexoScreenManager&) = delete;
    VexoScreenManager& operator=(const VexoScreenManager&) = delete;

    static VexoScreenManager* getInstance();
    static void resetInstance();

    // The larger of W / w and H / h: the design covers the window.
    float getScreenBigScale(float w, float h) const;
    // The smaller of W / w and H / h: the whole design fits in the window.
    float getScreenSmallScale(float w, float h) const;
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    float getScreenBigScale680_1024() const;
    float getScreenSmallScale680_1024() const;
    float getScreenFullScaleX680_1024() const;
    float getScreenFullScaleY680_1024() const;
    // The scale a node is drawn at: its own X (Y) scale times every ancestor's.
    float getScreenNodeScaleX(const engine::Node* node) const;
    float getScreenNodeScaleY(const engine::Node* node) const;
    // True when every ancestor of the node is visible (its own visibility is not looked at).
    bool getScreenNodeVisible(const engine::Node* node) const;

    // Requests a change of screen, at once or behind the loading view. Behind the loading view,
    // the screen's pictures (getPicturesAhead) are decoded ahead while the view waits after the
    // purge.
    void changeScene(CURRENTSCENE scene, bool withLoading);
    // Builds the screen of the current scene into the main layer and starts noting the pictures
    // it asks for, until the screen is left.
    void loadingCallBack();

    CURRENTSCENE getCurrentScene() const { return currentScene_; }
    // How many screens have been built since start (a measuring run tells build frames apart).
    unsigned long long getBuildCount() const { return builds_; }
    // The pictures `scene` asked for during its last finished stay (empty before one).
    const std::vector<std::string>& getScenePictures(CURRENTSCENE scene) const;
    // What to decode ahead of a visit of `scene`: the pictures it asked for during its last stay
    // (its build, then its stations and pop-ups); before one, the pictures of the studio files
    // its table entry names (read now and kept parsed for the build), then the pictures the
    // entry names; either way followed by the entry's chosen pictures of the moment.
    std::vector<std::string> getPicturesAhead(CURRENTSCENE scene) const;
    // Starts decoding getPicturesAhead(scene) off the frame loop (nothing without a texture
    // provider), and the scene's sound effects; its studio files are read and parsed ahead too.
    // What is not asked for waits until the stay after it ends (sound effects, once decoded, are
    // kept).
    void prefetchScene(CURRENTSCENE scene) const;

  private:
    VexoScreenManager() = default;
    // Ends the stay on the screen being left: keeps what it asked for. Gives the provider that
    // noted it (null when none did), whose decode-ahead the caller ends: what was decoded ahead
    // for the stay and never asked for is dropped.
    engine::TextureProvider* finishStay();

    CURRENTSCENE currentScene_ = SCENE_NONE;
    std::unordered_map<int, std::vector<std::string>> scenePictures_;
    int recordingScene_ = -1;
    unsigned long long builds_ = 0;
    engine::TextureProvider* recordingProvider_ = nullptr;  // the provider noting the stay
};
