// A read-back waits for the drawing's fence before it reads a row: on a device whose fences the
// test signals by hand, rows are read only once the fence is signalled (or has been waited for
// long enough), an early ask still completes at once, and every fence is deleted at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "tests/engine/EngineTest.h"

namespace {

using namespace engine;

// A device whose render targets are plain textures with a row pattern, and whose fences are
// signalled by the test.
class FencedDevice : public GraphicsDevice {
  public:
    Texture* createTexture(const Image&, const std::string&) override { return nullptr; }
    // A plain texture is enough, because the rows are made up when they are read.
    Texture* createRenderTarget(int w, int h) override { return Texture::create(w, h); }
    Renderer* beginTarget(Texture*) override { return nullptr; }
    void endTarget() override {}
    void clearTarget(const Color4B&) override {}
    // This goes through the row read, so rows read at once are counted in rowsRead too.
    bool readPixels(Texture* target, Image* out) override {
        return out->reset(target->getPixelsWide(), target->getPixelsHigh()) &&
               readPixelRows(target, out, 0, target->getPixelsHigh());
    }
    // Each byte of a row holds the row number modulo 251. That fits a byte and does not repeat
    // every 256 rows, so row 256 holds 5, not 0, and a block of rows put 256 rows off would show.
    bool readPixelRows(Texture*, Image* out, int firstRow, int rowCount) override {
        rowsRead += rowCount;
        for (int row = firstRow; row < firstRow + rowCount; ++row) {
            std::memset(out->getData() + size_t(row) * size_t(out->getWidth()) * 4, row % 251,
                        size_t(out->getWidth()) * 4);
        }
        return true;
    }
    Size getWindowSize() const override { return Size(1080, 1920); }

    // Returning 0 means there is no fence. Real ids are counted up before use, so they start at 1
    // and are not reused. The flush is counted even when fences are off.
    uint64_t flushWithFence() override {
        ++flushes;
        if (!fences)
            return 0;
        live.insert(++last);
        return last;
    }
    // Only fences not yet deleted may be polled; a late question fails the test here, whichever
    // test caused it.
    bool pollFence(uint64_t fence) override {
        EXPECT_TRUE(live.count(fence)) << "a fence asked for after it was deleted";
        return signalled.count(fence) != 0;
    }
    // Erasing gives 0 when the id is not live, which catches both a second deletion and an id that
    // was never given out.
    void deleteFence(uint64_t fence) override {
        EXPECT_TRUE(live.erase(fence)) << "a fence deleted twice or never made";
    }

    bool fences = true;
    int flushes = 0;
    int rowsRead = 0;
    // The newest fence's id. Tests signal it, or the one before it, to choose which read may go
    // on.
    uint64_t last = 0;
    // Fences made and not yet deleted; it must be empty once no read is pending.
    std::set<uint64_t> live;
    std::set<uint64_t> signalled;
};

constexpr int kW = 256;  // 1 KiB a row
constexpr int kH = 600;
// Only whole rows are read, so a share that does not divide evenly is rounded down.
constexpr int kRowsPerFrame = int(PixelReadBack::kBytesPerFrame / (kW * 4));

class PixelReadBackFenceTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before any read starts, so that the reads use this device and not one left by the
        // base fixture.
        GraphicsDevice::setCurrent(&device);
        target = device.createRenderTarget(kW, kH);
    }
    void TearDown() override {
        // Pending reads are finished while the device is still current; only then does a fence
        // left in the live set mean a leak.
        PixelReadBack::finishAll();
        EXPECT_TRUE(device.live.empty()) << "fences left";
        GraphicsDevice::setCurrent(nullptr);
        EngineTest::TearDown();
    }
    // One byte a row is enough, as the device fills the whole row with one value. A missing image
    // or another height counts as no match.
    static bool hasRowPattern(const Image* image) {
        if (!image || image->getHeight() != kH)
            return false;
        for (int row = 0; row < kH; ++row) {
            if (image->getData()[size_t(row) * kW * 4 + 5] != row % 251)
                return false;
        }
        return true;
    }

    FencedDevice device;
    // Declared after the device, so it is released before the device is destroyed.
    RefPtr<Texture> target;
};

// The first frame that may read rows, counting from 1: the frames before reading have to pass
// first, even if the fence is signalled early.
constexpr int kDue = int(PixelReadBack::kFramesBeforeReading) + 1;
// The frame in which rows are read although the fence was never signalled, so a driver that never
// signals cannot hold a read back for good.
constexpr int kGiveUp = kDue + int(PixelReadBack::kFramesWaitingAtMost);

// When the rows are first read, counted in frames from the one the read was asked in.
struct FenceCase {
    // This also becomes the end of the test's name, where gtest takes only letters, digits and
    // underscores.
    const char* name;
    bool fences;
    // The loop counts frames from 1, so 0 matches none of them.
    int signalBeforeFrame;  // 0: never
    int firstReadingFrame;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FenceCase.
void PrintTo(const FenceCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstRowsRead : public PixelReadBackFenceTest,
                      public ::testing::WithParamInterface<FenceCase> {};

TEST_P(FirstRowsRead, WaitForTheFenceOrTheFramesBeforeReading) {
    const FenceCase& c = GetParam();
    // Set before the read starts, because starting is what asks the device for a fence.
    device.fences = c.fences;
    RefPtr<PixelReadBack> read(PixelReadBack::start(target.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(device.flushes, 1) << "the drawing is sent on its way when the read starts";
    EXPECT_EQ(read->isWaitingForDrawing(), c.fences);
    int first = 0;
    // The few frames past the limit leave room for a late read to be seen; if none comes, first
    // stays 0 and the comparison below fails.
    for (int frame = 1; frame <= kGiveUp + 5 && first == 0; ++frame) {
        // Signalled before the frame is stepped, so the read is expected to notice it in that same
        // frame.
        if (frame == c.signalBeforeFrame)
            device.signalled.insert(device.last);
        // The loop variable hides the fixture's method of the same name, hence the explicit this.
        this->frame();
        if (read->getRowsRead() > 0) {
            first = frame;
            EXPECT_EQ(read->getRowsRead(), kRowsPerFrame) << "a frame's share from the start";
            EXPECT_FALSE(read->isWaitingForDrawing());
        }
    }
    EXPECT_EQ(first, c.firstReadingFrame);
    EXPECT_TRUE(device.live.empty()) << "the fence is deleted once the rows are read";
}

// An early signal does not shorten the first wait, and a late one is acted on in its own frame.
// The case one frame before the limit tells a real signal from giving up.
INSTANTIATE_TEST_SUITE_P(Fences, FirstRowsRead,
                         ::testing::Values(FenceCase{"NoFences", false, 0, kDue},
                                           FenceCase{"SignalledAtOnce", true, 1, kDue},
                                           FenceCase{"SignalledLate", true, kDue + 7, kDue + 7},
                                           FenceCase{"SignalledJustBeforeGivingUp", true,
                                                     kGiveUp - 1, kGiveUp - 1},
                                           FenceCase{"NeverSignalled", true, 0, kGiveUp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PixelReadBackFenceTest, AnEarlyAskCompletesAtOnceWithoutTheFence) {
    RefPtr<PixelReadBack> read(PixelReadBack::start(target.get()));
    int calls = 0;
    read->whenDone([&](Image* image) {
        ++calls;
        EXPECT_TRUE(hasRowPattern(image));
    });
    advance(5.0 / 60);
    EXPECT_EQ(read->getRowsRead(), 0);
    // Nothing was signalled, so finishing has to read all the rows without waiting for the fence.
    EXPECT_TRUE(hasRowPattern(read->finish()));
    EXPECT_EQ(calls, 1);
    // The total equals the height, so no row was read twice.
    EXPECT_EQ(device.rowsRead, kH);
    EXPECT_TRUE(device.live.empty());
    EXPECT_EQ(PixelReadBack::pending(), 0u);
}

TEST_F(PixelReadBackFenceTest, OnlyTheReadsWhoseDrawingIsDoneTakeTheFramesBudget) {
    RefPtr<PixelReadBack> first(PixelReadBack::start(target.get()));
    RefPtr<Texture> other(device.createRenderTarget(kW, kH));
    RefPtr<PixelReadBack> second(PixelReadBack::start(other.get()));
    device.signalled.insert(device.last);  // the second one's
    advance(double(kDue) / 60);
    EXPECT_EQ(first->getRowsRead(), 0);
    EXPECT_EQ(second->getRowsRead(), kRowsPerFrame) << "the whole budget, the first one waiting";
    // The first read's fence was made just before the second's, so its id is one lower.
    device.signalled.insert(device.last - 1);
    this->frame();
    EXPECT_EQ(first->getRowsRead(), kRowsPerFrame) << "in the order asked once both may read";
    // Unchanged from the frame before: the first read took the whole budget as soon as it was
    // allowed to.
    EXPECT_EQ(second->getRowsRead(), kRowsPerFrame);
}

TEST_F(PixelReadBackFenceTest, ACancelledReadDeletesItsFenceAndIsNeverAskedAgain) {
    RefPtr<PixelReadBack> read(PixelReadBack::start(target.get()));
    advance(3.0 / 60);
    read->cancel();
    EXPECT_TRUE(device.live.empty());
    // A second is far beyond the frames before reading, so a read still scheduled would have
    // polled its fence or read rows by now.
    advance(1.0);  // a fence asked for after its deletion fails the device's check
    EXPECT_EQ(device.rowsRead, 0);
}

}  // namespace
