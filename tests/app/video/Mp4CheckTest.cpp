// The look at the file ffmpeg wrote: only an MP4 whose top-level boxes fill the file and that
// holds its index ("moov") is whole; what a full disk or a cut leaves is refused with the reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/donut/video/Mp4Check.h"
#include "tests/support/TempFolder.h"

namespace {

// A box: its 32-bit size (the header's 8 bytes and `body`, unless `size` says otherwise) and type.
std::string box(const std::string& type, const std::string& body, int64_t size = -1) {
    const uint64_t n = size >= 0 ? uint64_t(size) : 8 + body.size();
    std::string b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b += char((n >> shift) & 0xff);
    return b + type + body;
}

// A box with a 64-bit size (size field 1).
std::string largeBox(const std::string& type, const std::string& body) {
    const uint64_t n = 16 + body.size();
    std::string b = box(type, "", 1);
    for (int shift = 56; shift >= 0; shift -= 8)
        b += char((n >> shift) & 0xff);
    return b + body;
}

const std::string kFtyp = box("ftyp", std::string("isom\0\0\2\0", 8));
const std::string kMoov = box("moov", box("mvhd", std::string(100, '\0')));
const std::string kMdat = box("mdat", std::string(3000, 'x'));

TEST(Mp4Check, OnlyAWholeFileWithItsIndexPasses) {
    const struct {
        const char* name;
        std::string bytes;
        const char* why;  // "" when whole
    } cases[] = {
        {"faststart", kFtyp + kMoov + box("free", "") + kMdat, ""},
        {"index_last", kFtyp + kMdat + kMoov, ""},
        {"large_mdat", kFtyp + kMoov + largeBox("mdat", std::string(500, 'x')), ""},
        {"mdat_to_the_end", kFtyp + kMoov + box("mdat", std::string(700, 'x'), 0), ""},
        // What a full disk leaves: the pictures and no index.
        {"full_disk", kFtyp + box("free", "") + box("mdat", std::string(4000, 'x'), 0),
         "no \"moov\" box"},
        {"cut_in_a_box", kFtyp + kMoov + kMdat.substr(0, 1000), "cut short: the \"mdat\" box"},
        {"cut_in_a_header", kFtyp + kMoov + kMdat.substr(0, 5), "cut short in a box header"},
        {"empty", "", "the file is empty"},
        {"not_an_mp4", kMoov + kFtyp + kMdat, "does not begin with an \"ftyp\" box"},
        {"box_too_small", kFtyp + box("moov", "", 4) + kMdat, "a box of 4 bytes at byte 16"},
    };
    testsupport::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".mp4", c.bytes);
        std::string why;
        const bool whole = donut::checkMp4File(path, &why);
        if (*c.why == '\0') {
            EXPECT_TRUE(whole) << why;
        } else {
            EXPECT_FALSE(whole);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    std::string why;
    EXPECT_FALSE(donut::checkMp4File(dir.file("none.mp4"), &why));
    EXPECT_EQ(why, "no file was written");
}

}  // namespace
