#pragma once

#include <string>
#include <vector>

namespace engine {

class Texture;

// Turns a picture name into a texture; installed on the frame driver by the drawing backend
// (a texture cache over the asset search paths), or by a test.
class TextureProvider {
  public:
    virtual ~TextureProvider() = default;
    // The texture for `name`, or null when there is no such picture. The provider keeps its
    // own reference; callers retain what they keep.
    virtual class Texture* getTexture(const std::string& name) = 0;

    // Decode-ahead: starts reading the named pictures off the frame loop, so that a later
    // getTexture of one of them only has to make the texture. A provider without it ignores it.
    virtual void prefetch(const std::vector<std::string>& names) { (void)names; }
    // Ends the decode-ahead: what was read ahead and not asked for is dropped.
    virtual void endPrefetch() {}
    // Starts noting the names of the pictures asked for (from files), forgetting earlier ones.
    virtual void startRecording() {}
    // Stops noting and gives the names noted since startRecording(), in the order first asked.
    virtual std::vector<std::string> stopRecording() { return {}; }
};

}  // namespace engine
