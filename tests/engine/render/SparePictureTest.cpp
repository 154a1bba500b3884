// Big pictures' textures let go of on the headless SDL device are kept, a few, for the next empty
// texture of their size, so that making it ahead does not clear a new one.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/sdl/SdlDevice.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using engine::RefPtr;
using engine::SdlDevice;
using engine::SdlTexture;
using engine::Texture;

class SparePictureTest : public rendertest::HeadlessRenderTest {
  protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        device = dynamic_cast<SdlDevice*>(engine::GraphicsDevice::current());
        ASSERT_NE(device, nullptr);
        // Counts in the tests start from zero, whatever was let go of earlier.
        device->releaseSparePictures();
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, and then there is no device.
        if (device)
            device->releaseSparePictures();
        HeadlessRenderTest::TearDown();
    }
    // Makes empty pictures' textures of the sizes given, all held at once, then lets them go in
    // that order; returns the handle of the first.
    const void* makeAndLetGo(const std::vector<std::pair<int, int>>& sizes) {
        // Holding them all matters for equal sizes: if the first were let go of early, the second
        // would take its spare and only one would be left at the end.
        std::vector<RefPtr<Texture>> held;
        for (const auto& [w, h] : sizes) {
            held.emplace_back(device->createEmptyTexture(w, h, "big"));
            EXPECT_NE(held.back(), nullptr);
        }
        // Read while the texture is still held. Afterwards it serves only for comparing, never for
        // access.
        const void* handle = held.empty() || !held[0] ? nullptr : handleOf(held[0].get());
        // Cleared one by one from the front, since which spares survive depends on which were let
        // go of last.
        for (RefPtr<Texture>& t : held)
            t = nullptr;
        // Drops the references the pool still has, so that the textures are gone before the caller
        // counts spares.
        engine::AutoreleasePool::current().drain();
        return handle;
    }
    static const void* handleOf(Texture* t) { return static_cast<SdlTexture*>(t)->handle(); }

    SdlDevice* device = nullptr;
};

TEST_F(SparePictureTest, ABigPictureLetGoOfIsTakenOnceByTheNextEmptyTextureOfItsSize) {
    const void* handle = makeAndLetGo({{600, 500}});
    ASSERT_EQ(device->sparePictureCount(), 1u);
    EXPECT_TRUE(device->hasSpareTexture(600, 500));
    EXPECT_FALSE(device->hasSpareTexture(500, 600));
    // 500 x 600 takes as many bytes as 600 x 500, so this shows that width and height are matched,
    // not the amount of memory.
    RefPtr<Texture> other(device->createEmptyTexture(500, 600, ""));
    EXPECT_EQ(device->sparePictureCount(), 1u) << "only a texture of its size takes it";
    RefPtr<Texture> same(device->createEmptyTexture(600, 500, ""));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(handleOf(same.get()), handle) << "the spare is reused";
    EXPECT_FALSE(device->hasSpareTexture(600, 500));
    // `same` is still held, so its texture cannot have become a spare again and this one has to be
    // another.
    RefPtr<Texture> again(device->createEmptyTexture(600, 500, ""));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(handleOf(again.get()), handle) << "used once";
}

TEST_F(SparePictureTest, SparesAreFewBoundedInBytesKeptByThePurgeAndFreedOnRelease) {
    using Sizes = std::vector<std::pair<int, int>>;
    // Sizes are listed oldest first. The three middling pictures total about 4 MB, so there the
    // limit on their number drops the first. At 4 bytes a pixel, two of 1080 x 1920 take
    // 16,588,800 bytes, just under 16 MiB (16,777,216); with 1300 x 1920 as the second it is
    // 18,278,400, so the older one goes.
    const struct {
        const char* what;
        Sizes letGo;
        Sizes kept;
        Sizes gone;
    } cases[] = {
        {"a small picture is not kept", {{64, 64}}, {}, {{64, 64}}},
        {"the last two sizes",
         {{600, 500}, {700, 500}, {800, 500}},
         {{700, 500}, {800, 500}},
         {{600, 500}}},
        {"two window-sized pictures fit",
         {{1080, 1920}, {1080, 1920}},
         {{1080, 1920}, {1080, 1920}},
         {}},
        {"no more than 16 MiB", {{1080, 1920}, {1300, 1920}}, {{1300, 1920}}, {{1080, 1920}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Spares of the case before would be counted, or reused, in this one.
        device->releaseSparePictures();
        makeAndLetGo(c.letGo);
        // The count is what proves that both of two equal pictures are kept, as asking for their
        // size twice gives the same answer with one spare.
        EXPECT_EQ(device->sparePictureCount(), c.kept.size());
        for (const auto& [w, h] : c.kept)
            EXPECT_TRUE(device->hasSpareTexture(w, h)) << w << " x " << h;
        for (const auto& [w, h] : c.gone)
            EXPECT_FALSE(device->hasSpareTexture(w, h)) << w << " x " << h;
    }
    // This is the 1300 x 1920 spare of the last case, so the checks from here on depend on that
    // case staying last.
    EXPECT_EQ(device->sparePictureCount(), 1u);
    director->purgeCachedData();
    EXPECT_EQ(device->sparePictureCount(), 1u) << "kept across the purge";
    device->releaseSparePictures();
    EXPECT_EQ(device->sparePictureCount(), 0u);
    EXPECT_FALSE(device->hasSpareTexture(1300, 1920));
}

}  // namespace
