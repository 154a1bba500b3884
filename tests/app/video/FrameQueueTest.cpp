// The frames on their way to the video encoder: written in order and whole, at most so many
// pictures waiting, and the picture before standing in for one that could not wait.
#include "app/donut/video/FrameQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using donut::FrameQueue;

// Everything the queue hands out, in writes of at most `chunk` bytes.
std::string drain(FrameQueue& q, size_t chunk) {
    std::string out;
    size_t size = 0;
    while (const uint8_t* bytes = q.pending(&size)) {
        const size_t n = std::min(size, chunk);
        out.append(reinterpret_cast<const char*>(bytes), n);
        q.consumed(n);
    }
    return out;
}

std::vector<uint8_t> picture(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(FrameQueue, PicturesAndRepeatsAreWrittenInOrderHoweverThePipeTakesThem) {
    for (size_t chunk : {1u, 3u, 4u, 100u}) {
        FrameQueue q(4);
        q.push(picture("aaaa"));
        q.push(picture("bbbb"));
        EXPECT_TRUE(q.repeat());
        q.push(picture("cccc"));
        EXPECT_EQ(drain(q, chunk), "aaaabbbbbbbbcccc") << "writes of " << chunk;
        EXPECT_TRUE(q.empty());
        EXPECT_EQ(q.frameCount(), 4u);
        EXPECT_EQ(q.repeatCount(), 1u);
    }
}

TEST(FrameQueue, OnlyPicturesCountAgainstTheRoomRepeatsDoNot) {
    FrameQueue q(2);
    EXPECT_FALSE(q.repeat());  // nothing to repeat yet
    q.push(picture("aa"));
    q.push(picture("bb"));
    EXPECT_FALSE(q.hasRoom());
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(q.repeat());
    EXPECT_EQ(q.waitingPictures(), 2u);
    size_t size = 0;
    q.pending(&size);
    q.consumed(size);  // "aa" written
    EXPECT_TRUE(q.hasRoom());
    EXPECT_EQ(q.frameCount(), 102u);
    EXPECT_EQ(drain(q, 64), std::string(202, 'b'));
}

TEST(FrameQueue, APartlyWrittenPictureGoesOnWhereItStopped) {
    FrameQueue q(3);
    q.push(picture("abcdef"));
    size_t size = 0;
    q.pending(&size);
    q.consumed(2);
    const uint8_t* rest = q.pending(&size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest), size), "cdef");
    EXPECT_EQ(q.waitingPictures(), 1u);
}

}  // namespace
