#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DefaultInitAllocator.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

// The bytes of a picture: growing it leaves the new bytes unwritten (DefaultInitAllocator);
// assign() and the constructors with a value still write that value.
using PixelBytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

// An RGBA picture in memory: 4 bytes a pixel (red, green, blue, alpha; straight alpha), rows
// stored from the top row down, no padding between rows.
class Image : public Ref {
  public:
    // Pictures wider or taller than this are refused before any pixel memory is allocated.
    static constexpr int kMaxDimension = 4096;

    // An empty, autoreleased image.
    static Image* create();
    // An autoreleased image of w × h transparent black pixels (null when a side is out of
    // 1..kMaxDimension).
    static Image* create(int width, int height);
    // An autoreleased image of w × h pixels left unwritten, for a caller that writes every one
    // of them before anybody reads it (a read-back of a render target); null like create().
    static Image* createUnfilled(int width, int height);
    // An empty image held only by the pointer returned, not autoreleased: it goes when its last
    // holder lets go of it, not at the end of the frame (a big picture handed to the paced
    // letting go must not be freed at once by the frame's autorelease pool).
    static RefPtr<Image> createHeld();

    // Decodes a PNG file held in memory; false (and the image unchanged) for anything that is
    // not a readable PNG or that is larger than kMaxDimension on a side.
    bool initWithPngBytes(const uint8_t* data, size_t size);
    // Takes over w × h RGBA pixels (rows top first); false (the image unchanged) when the size
    // is out of range or the bytes are not w × h × 4.
    bool initWithPixels(int width, int height, PixelBytes&& pixels);
    // Decodes a PNG file held in memory into RGBA pixels without logging and without touching
    // any shared state, so that it may run off the frame loop; false with `why` (a few words for
    // the caller's log line) for what initWithPngBytes refuses.
    static bool decodePng(const uint8_t* data, size_t size, int* width, int* height,
                          PixelBytes* pixels, std::string* why);
    // Copies w × h RGBA pixels (rows top first).
    bool initWithRgba(int width, int height, const uint8_t* pixels);
    // Makes the image w × h pixels of transparent black.
    bool reset(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The pixel bytes, rows top first; getDataSize() = width × height × 4.
    uint8_t* getData() { return pixels_.data(); }
    const uint8_t* getData() const { return pixels_.data(); }
    size_t getDataSize() const { return pixels_.size(); }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    // Encodes the image as a PNG with alpha; false when the image is empty.
    bool encodePng(std::vector<uint8_t>* out) const;
    // Writes the image as a PNG file: into a temporary file beside `path`, then renamed over it,
    // so that a reader never sees half a picture. False (one log line) when it cannot.
    bool saveToFile(const std::string& path) const;

    // The width and height stored in a PNG header, without decoding; false if it is no PNG.
    static bool readPngSize(const uint8_t* data, size_t size, int* width, int* height);
    // Writes bytes to `path` through a temporary file and a rename; false on any failure.
    static bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

  protected:
    Image() = default;

  private:
    int width_ = 0;
    int height_ = 0;
    PixelBytes pixels_;
};

}  // namespace engine
