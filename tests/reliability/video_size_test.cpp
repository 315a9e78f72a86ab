// A song video whose pictures are larger than any screen (a few kilobytes on disk that claim
// 16000 x 16000) is refused when it opens, before gigabytes go to decoding it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/video/decoder.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Put(std::string& b, std::size_t at, std::uint32_t v, int bytes, bool big) {
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * (big ? bytes - 1 - i : i))) & 0xff);
}

// A two-frame MJPEG AVI of 16 x 16, its sizes rewritten: in the JPEG frames, and in the AVI
// headers when `header` is set.
std::string Huge(const testsupport::TempFolder& folder, bool header) {
    const std::string small = folder.path() + "/small.avi";
    const std::string make = "ffmpeg -v error -y -f lavfi -i color=c=blue:s=16x16:r=25:d=0.08 -c:v mjpeg -f avi '" +
                             small + "'";
    if (std::system(make.c_str()) != 0) return {};
    std::string b = Slurp(small);
    for (std::size_t i = b.find("\xff\xc0"); i != std::string::npos; i = b.find("\xff\xc0", i + 2)) {
        Put(b, i + 5, 16000, 2, true);
        Put(b, i + 7, 16000, 2, true);
    }
    if (header) {
        const std::size_t avih = b.find("avih") + 8, strf = b.find("strf") + 8;
        Put(b, avih + 32, 16000, 4, false);
        Put(b, avih + 36, 16000, 4, false);
        Put(b, strf + 4, 16000, 4, false);
        Put(b, strf + 8, 16000, 4, false);
    }
    return folder.Write(header ? "huge.avi" : "lying.avi", b);
}

TEST(VideoSize, PicturesLargerThanAScreenAreRefused) {
    testsupport::TempFolder folder;
    {
        const std::string file = Huge(folder, true);
        ASSERT_FALSE(file.empty()) << "the ffmpeg program could not make the video";
        std::string error;
        const auto decoder = engine::video::VideoDecoder::Open(file, engine::video::VideoDecoder::Audio::Skip, error);
        EXPECT_EQ(decoder, nullptr);
        EXPECT_NE(error.find("larger than 4096x4096"), std::string::npos) << error;
    }
    {
        // The container says 16 x 16; the pictures themselves say otherwise.
        const std::string file = Huge(folder, false);
        std::string error;
        const auto decoder = engine::video::VideoDecoder::Open(file, engine::video::VideoDecoder::Audio::Skip, error);
        if (decoder) {
            EXPECT_LE(decoder->info().width, 4096);
            EXPECT_LE(decoder->info().height, 4096);
            EXPECT_FALSE(decoder->DecodeTo(0)) << "a 16000x16000 picture was decoded";
        }
    }
}

}  // namespace
