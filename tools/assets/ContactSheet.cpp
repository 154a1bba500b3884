/*
 * Draws studio files or PNG pictures one at a time into cells of fixed size with a headless
 * renderer, reads every cell back as an image and copies the images into one sheet. Call init
 * first: the render calls return null without a platform, and each cell is built from the white
 * texture that init makes. A studio file is played twice, once to find the sample moment with the
 * most ink and once to capture that moment with its caption. All scenes run on the shared
 * Director, so one cell replaces the last.
 */
#include "tools/assets/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/TextLabel.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"

namespace assets {

namespace {

using L = SheetLayout;

// Pictures shown with the cover scale fill a 1080 × 1920 window at 1920 / 1024 pixels a unit,
// so only the middle 576 of their 680 units show across.
constexpr float kCoverVisibleWidth = 1080.0f * 1024.0f / 1920.0f;

// The cover scale is recognised by these words in the table's descriptive text, so rewording an
// entry can make its cut marks disappear.
bool isCoverScaled(const StudioNeed& need) {
    return need.use.find("cover scale") != std::string::npos;
}

// The file name for the band under a cell: a long name breaks after its folder.
std::string caption(const std::string& file) {
    // The slash stays at the end of the first line. Names of up to 40 characters, and longer ones
    // without a folder, are left on one line.
    const size_t slash = file.rfind('/');
    if (file.size() > 40 && slash != std::string::npos)
        return file.substr(0, slash + 1) + "\n" + file.substr(slash + 1);
    return file;
}

}  // namespace

ContactSheet::ContactSheet() = default;

ContactSheet::~ContactSheet() {
    shutdown();
}

bool ContactSheet::init(const std::string& assetRoot) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(assetRoot);
    // These are the folders that the asset table documents for the game, in the same order. A
    // different order could draw another file than the one the checker looks at when two folders
    // hold the same name.
    files->setSearchPaths({"", "common", "sound", "particle"});
    engine::registerStudioMediaTypes();
    // Anything cached from an earlier pack must go, or a file of the same name could come from
    // there.
    engine::StudioLoader::clearCache();

    platform_ = std::make_unique<engine::SdlPlatform>();
    engine::SdlPlatformOptions options;
    options.headless = true;
    options.width = L::kCellWidth;
    options.height = L::kCellHeight;
    options.title = "donut-assets-sheet";
    if (!platform_->init(options)) {
        ENGINE_LOG_ERROR("donut-assets-sheet: no headless renderer");
        // A null platform is what shutdown and the render calls test for, so a failed start must
        // not leave the object behind.
        platform_.reset();
        return false;
    }
    // The window is exactly one cell, which lets the layout code use cell pixels as scene
    // coordinates.
    engine::Director::getInstance()->setWinSize(engine::Size(L::kCellWidth, L::kCellHeight));
    // Every byte is 255, so the texture is opaque white and a sprite using it takes on exactly the
    // colour it is tinted with. The side of 4 pixels is built into the scale that solid computes.
    engine::RefPtr<engine::Image> white(engine::Image::create(4, 4));
    std::memset(white->getData(), 255, white->getDataSize());
    white_ = engine::GraphicsDevice::current()->createTexture(*white, "sheet-white");
    return white_ != nullptr;
}

void ContactSheet::shutdown() {
    // A second call does nothing, as when the destructor runs after an explicit shutdown.
    if (!platform_)
        return;
    // The order matters: the director and the white texture let go of what they hold while the
    // platform they were made on still exists.
    engine::Director::getInstance()->reset();
    white_ = nullptr;
    platform_->shutdown();
    platform_.reset();
}

std::vector<float> ContactSheet::sampleTimes(float timelineSeconds) {
    // Zero, negative, infinite and NaN lengths all fail this test and get the single moment below.
    // A timeline of 2 seconds gives 0.5, 1, 1.5 and 2.
    if (timelineSeconds > 0 && timelineSeconds < std::numeric_limits<float>::infinity()) {
        return {timelineSeconds / 4, timelineSeconds / 2, timelineSeconds * 3 / 4, timelineSeconds};
    }
    return {0.75f};
}

// The rectangle is first clipped to the image, so one that lies partly outside counts only its
// visible part, and one wholly outside counts 0. Rows run from the top, and each pixel takes four
// bytes, of which alpha is ignored.
int ContactSheet::countInk(const engine::Image& image, const SheetRect& rect) {
    int ink = 0;
    const int x1 = std::min(rect.x + rect.width, image.getWidth());
    const int y1 = std::min(rect.y + rect.height, image.getHeight());
    const int x0 = std::max(rect.x, 0);
    for (int y = std::max(rect.y, 0); y < y1; ++y) {
        const uint8_t* p =
            image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x0)) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
            int diff = 0;
            for (int c = 0; c < 3; ++c)
                diff = std::max(diff, std::abs(int(p[c]) - int(L::kCanvas[c])));
            // The channel that differs most decides. A pixel that is 12 off in one channel still
            // passes for canvas and one that is 13 off is ink, so faint differences in colour do
            // not count.
            if (diff > 12)
                ++ink;
        }
    }
    return ink;
}

// A plain rectangle in window pixels (origin at the bottom left).
engine::Node* ContactSheet::solid(float x, float y, float w, float h, const unsigned char rgb[3]) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(white_.get());
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(x, y);
    // The texture is 4 pixels square, so a mark 2 pixels wide gets a horizontal scale of 0.5.
    sprite->setScale(w / 4.0f, h / 4.0f);
    sprite->setColor(engine::Color3B(rgb[0], rgb[1], rgb[2]));
    return sprite;
}

// Every call builds a new scene and loads the file again, so play starts from zero each time. On
// false, the output may already hold the shots taken before the failure.
bool ContactSheet::shoot(const StudioNeed& need, const std::string& text,
                         const std::vector<float>& times,
                         std::vector<engine::RefPtr<engine::Image>>* shots) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    const engine::Size design = engine::StudioLoader::getDesignSize(need.file);
    float scale = 1;
    // The rectangle counts rows from the top, as countInk reads them, while the scene counts from
    // the bottom. The scale turns design units into cell pixels.
    const SheetRect canvas = L::canvas(0, design.width, design.height, &scale);
    // Window pixels count upwards from the bottom row.
    const float bottom = float(L::kCellHeight - canvas.y - canvas.height);
    // The margin colour fills the whole cell and so has to go in first, with the canvas over it
    // and the content after both.
    scene->addChild(solid(0, 0, L::kCellWidth, L::kCellHeight, L::kMarginColor));
    scene->addChild(
        solid(float(canvas.x), bottom, float(canvas.width), float(canvas.height), L::kCanvas));
    if (isCoverScaled(need)) {
        // Marks above and below the canvas where the window cuts a cover-scaled picture.
        const float cut = (design.width - kCoverVisibleWidth) / 2 * scale;
        // For a design 680 units wide, (680 - 576) / 2 = 52 units are hidden on each side;
        // multiplied by the scale, that is how far each mark stands in from the canvas edge.
        for (float x : {float(canvas.x) + cut, float(canvas.x + canvas.width) - cut}) {
            // Each mark keeps 2 pixels clear of the canvas and of the outer end of the margin. As
            // it lies outside the canvas, it never counts as ink.
            scene->addChild(solid(x - 1, bottom + float(canvas.height) + 2, 2,
                                  float(L::kMargin) - 4, L::kCutMark));
            scene->addChild(solid(x - 1, bottom - float(L::kMargin) + 2, 2, float(L::kMargin) - 4,
                                  L::kCutMark));
        }
    }

    float originX = 0, originY = 0;
    // Files without a placed origin keep their root where the loader puts it, relative to the
    // bottom left corner of the canvas.
    const bool placed = sheetPlacedOrigin(need.file, &originX, &originY);
    if (placed) {
        // Marks in the margins point at where the origin is shown.
        const float cx = float(canvas.x) + originX * scale;
        const float cy = bottom + originY * scale;
        const float m = float(L::kMargin);
        scene->addChild(solid(cx - 1, bottom + float(canvas.height) + 2, 2, m - 4, L::kOriginMark));
        scene->addChild(solid(cx - 1, bottom - m + 2, 2, m - 4, L::kOriginMark));
        scene->addChild(solid(float(canvas.x) - m + 2, cy - 1, m - 4, 2, L::kOriginMark));
        scene->addChild(
            solid(float(canvas.x + canvas.width) + 2, cy - 1, m - 4, 2, L::kOriginMark));
    }

    // Fitting to the cell is done on this extra node, so the root below it keeps its own design
    // units and a timeline that moves or scales the root cannot undo the fit.
    engine::Node* holder = engine::Node::create();
    holder->setPosition(float(canvas.x), bottom);
    holder->setScale(scale);
    scene->addChild(holder);
    engine::Node* root = engine::StudioLoader::load(need.file);
    holder->addChild(root);
    if (placed)
        root->setPosition(originX, originY);
    engine::Action* timeline = engine::StudioLoader::createTimeline(need.file, false);
    root->runAction(timeline);

    engine::TextLabel* label =
        engine::TextLabel::create(text, "", 15, engine::Size(L::kCellWidth - 8, L::kLabelHeight),
                                  engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setPosition(L::kCellWidth / 2.0f, L::kLabelHeight / 2.0f);
    scene->addChild(label);

    shots->clear();
    float played = 0;
    for (float t : times) {
        // The director takes a step, not a moment, so the time already played is subtracted: 0.5,
        // 1, 1.5 and 2 become four steps of 0.5. The times must therefore be ascending.
        director->advance(double(t - played));
        played = t;
        engine::RefPtr<engine::Image> shot(engine::Image::create());
        // A shot of any other size is refused because joinCells copies rows of exactly one cell
        // width without checking again.
        if (!platform_->capture(shot.get()) || shot->getWidth() != L::kCellWidth ||
            shot->getHeight() != L::kCellHeight)
            return false;
        shots->push_back(shot);
    }
    return true;
}

bool ContactSheet::renderCell(const StudioNeed& need, engine::Image* out, int* ink) {
    const engine::Size design = engine::StudioLoader::getDesignSize(need.file);
    const SheetRect canvas = L::canvas(0, design.width, design.height);
    // This timeline is never run; it is made only to learn its length, which decides the sample
    // moments.
    const float seconds = engine::StudioLoader::createTimeline(need.file, false)->getDuration();
    const std::vector<float> times = sampleTimes(seconds);
    // The busiest of the sample frames (the first of equals) is the one shown.
    std::vector<engine::RefPtr<engine::Image>> shots;
    if (!shoot(need, "", times, &shots))
        return false;
    size_t best = 0;
    // Starting below zero lets even a blank frame win, so a file that draws nothing still gets a
    // cell, with an ink count of 0.
    int bestInk = -1;
    for (size_t i = 0; i < shots.size(); ++i) {
        const int n = countInk(*shots[i], canvas);
        if (n > bestInk) {
            best = i;
            bestInk = n;
        }
    }
    std::string text = caption(need.file);
    // The index starts at 0, so a best of 2 is captioned "@3/4". With a single sample moment there
    // is no quarter to name.
    if (times.size() > 1)
        text += "  @" + std::to_string(best + 1) + "/4";
    // The caption depends on the winner, hence the second run. It reaches the moment in one step
    // instead of several, so the ink is counted anew from the shot that is really shown.
    if (!shoot(need, text, {times[best]}, &shots))
        return false;
    *ink = countInk(*shots[0], canvas);
    return out->initWithRgba(shots[0]->getWidth(), shots[0]->getHeight(), shots[0]->getData());
}

// All shots must be exactly one cell in size, which both shooting methods have checked. Returns
// null when the sheet image cannot be created.
engine::RefPtr<engine::Image> ContactSheet::joinCells(
    const std::vector<engine::RefPtr<engine::Image>>& shots) {
    const int count = int(shots.size());
    engine::RefPtr<engine::Image> sheet(
        engine::Image::create(L::sheetWidth(count), L::sheetHeight(count)));
    if (!sheet)
        return nullptr;
    // Cells left empty at the end of the last row keep the margin colour.
    for (size_t i = 0; i < sheet->getDataSize(); i += 4) {
        // The margin colour has three channels, so alpha is set separately to make the sheet
        // opaque.
        std::memcpy(sheet->getData() + i, L::kMarginColor, 3);
        sheet->getData()[i + 3] = 255;
    }
    const size_t row = size_t(L::kCellWidth) * 4;
    for (int i = 0; i < count; ++i) {
        const SheetRect at = L::cell(i);
        for (int y = 0; y < L::kCellHeight; ++y) {
            // The target offset is the cell's row in the sheet times the sheet width, plus the
            // cell's column, times four bytes; the source has no gap between its rows.
            std::memcpy(sheet->getData() +
                            (size_t(at.y + y) * size_t(sheet->getWidth()) + size_t(at.x)) * 4,
                        shots[size_t(i)]->getData() + size_t(y) * row, row);
        }
    }
    return sheet;
}

// One failed cell gives up the whole sheet. The cell list then still holds the entries finished
// before it.
engine::RefPtr<engine::Image> ContactSheet::renderGroup(const SheetGroup& group,
                                                        std::vector<Cell>* cells) {
    cells->clear();
    if (!platform_)
        return nullptr;
    std::vector<engine::RefPtr<engine::Image>> shots;
    for (const StudioNeed* need : group.files) {
        engine::RefPtr<engine::Image> shot(engine::Image::create());
        int ink = 0;
        if (!renderCell(*need, shot.get(), &ink)) {
            ENGINE_LOG_ERROR("donut-assets-sheet: cannot read back the cell of \"%s\"",
                             need->file.c_str());
            return nullptr;
        }
        cells->push_back(Cell{need->file, ink});
        shots.push_back(shot);
    }
    // The last cell's scene would otherwise stay with the director after the sheet is done.
    engine::Director::getInstance()->runWithScene(nullptr);
    return joinCells(shots);
}

// A shorter form of shoot for a still picture: same background and caption band, but no marks, no
// timeline and one capture.
bool ContactSheet::shootPicture(const engine::Image& picture, const std::string& text,
                                engine::Image* out, int* ink) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    float scale = 1;
    const SheetRect canvas =
        L::canvas(0, float(picture.getWidth()), float(picture.getHeight()), &scale);
    const float bottom = float(L::kCellHeight - canvas.y - canvas.height);
    scene->addChild(solid(0, 0, L::kCellWidth, L::kCellHeight, L::kMarginColor));
    scene->addChild(
        solid(float(canvas.x), bottom, float(canvas.width), float(canvas.height), L::kCanvas));
    engine::RefPtr<engine::Texture> texture(
        engine::GraphicsDevice::current()->createTexture(picture, "sheet-picture"));
    if (!texture)
        return false;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(float(canvas.x), bottom);
    sprite->setScale(scale);
    scene->addChild(sprite);
    engine::TextLabel* label = engine::TextLabel::create(
        caption(text), "", 15, engine::Size(L::kCellWidth - 8, L::kLabelHeight),
        engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setPosition(L::kCellWidth / 2.0f, L::kLabelHeight / 2.0f);
    scene->addChild(label);
    // Nothing moves here, so a step of zero seconds is enough before the capture.
    director->advance(0);
    engine::RefPtr<engine::Image> shot(engine::Image::create());
    if (!platform_->capture(shot.get()) || shot->getWidth() != L::kCellWidth ||
        shot->getHeight() != L::kCellHeight)
        return false;
    *ink = countInk(*shot, canvas);
    return out->initWithRgba(shot->getWidth(), shot->getHeight(), shot->getData());
}

engine::RefPtr<engine::Image> ContactSheet::renderPictures(const std::vector<std::string>& files,
                                                           std::vector<Cell>* cells) {
    cells->clear();
    if (!platform_)
        return nullptr;
    std::vector<engine::RefPtr<engine::Image>> shots;
    for (const std::string& file : files) {
        std::vector<uint8_t> png;
        engine::RefPtr<engine::Image> picture(engine::Image::create());
        // The bytes are decoded only if the file could be read, and either failure abandons the
        // sheet.
        if (!engine::AssetPaths::readFile(file, &png) ||
            !picture->initWithPngBytes(png.data(), png.size())) {
            ENGINE_LOG_ERROR("donut-assets-sheet: \"%s\" is no picture", file.c_str());
            return nullptr;
        }
        const size_t slash = file.rfind('/');
        // The caption shows the bare name, "b.png" for "a/b.png", while the cell entry keeps the
        // path as given so that the caller can match it.
        const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        engine::RefPtr<engine::Image> shot(engine::Image::create());
        int ink = 0;
        if (!shootPicture(*picture, name, shot.get(), &ink)) {
            ENGINE_LOG_ERROR("donut-assets-sheet: cannot read back the cell of \"%s\"",
                             file.c_str());
            return nullptr;
        }
        cells->push_back(Cell{file, ink});
        shots.push_back(shot);
    }
    engine::Director::getInstance()->runWithScene(nullptr);
    return joinCells(shots);
}

}  // namespace assets
