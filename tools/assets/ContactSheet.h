// Draws the studio files of the asset table headless, one cell each, into contact sheets (see
// SheetLayout for the geometry): every file loaded with the studio loader from the pack, laid out
// on its canvas and shown at the busiest quarter of its timeline (the caption says which).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/scene/Texture.h"
#include "tools/assets/SheetGroups.h"
#include "tools/assets/SheetLayout.h"

namespace engine {
class Node;
class SdlPlatform;
}  // namespace engine

namespace assets {

class ContactSheet {
  public:
    // What one cell shows.
    struct Cell {
        std::string file;
        int inkPixels = 0;  // canvas pixels that differ from the empty canvas
    };

    // A cell whose canvas has fewer ink pixels than this shows (next to) nothing.
    static constexpr int kMinInkPixels = 200;

    ContactSheet();
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    // Starts the headless renderer and points the file search at the pack in `assetRoot` with
    // the game's search folders. False (one log line) when there is no headless video.
    bool init(const std::string& assetRoot);
    void shutdown();

    // The sheet of one group (null when a cell cannot be read back); `cells` receives one entry
    // a file, in the order of the sheet.
    engine::RefPtr<engine::Image> renderGroup(const SheetGroup& group, std::vector<Cell>* cells);

    // One sheet of pictures (PNG files, shown in this order), each fitted into a cell and captioned
    // with its file name: the screenshots of a run. Null when a picture cannot be read or a cell
    // cannot be read back; `cells` receives one entry a file.
    engine::RefPtr<engine::Image> renderPictures(const std::vector<std::string>& files,
                                                 std::vector<Cell>* cells);

    // The moments (seconds of play, ascending) at which a file is looked at: the quarters of its
    // timeline, or a while for particles when it has none. The cell shows the busiest of them.
    static std::vector<float> sampleTimes(float timelineSeconds);

    // Canvas pixels of `rect` in `image` that differ from the empty canvas colour.
    static int countInk(const engine::Image& image, const SheetRect& rect);

  private:
    // The cell of `need` at its busiest sample moment, and its ink pixels.
    bool renderCell(const StudioNeed& need, engine::Image* out, int* ink);
    // Lays `need` out in a fresh scene captioned `text`, plays it and captures it at `times`.
    bool shoot(const StudioNeed& need, const std::string& text, const std::vector<float>& times,
               std::vector<engine::RefPtr<engine::Image>>* shots);
    // The picture fitted into a cell captioned `text`, drawn and read back into `out`.
    bool shootPicture(const engine::Image& picture, const std::string& text, engine::Image* out,
                      int* ink);
    // The cells side by side in rows, as one sheet.
    static engine::RefPtr<engine::Image> joinCells(
        const std::vector<engine::RefPtr<engine::Image>>& shots);
    engine::Node* solid(float x, float y, float w, float h, const unsigned char rgb[3]);

    std::unique_ptr<engine::SdlPlatform> platform_;
    engine::RefPtr<engine::Texture> white_;
};

}  // namespace assets
