/*
 * Tests the reader and writer of a small binary record: a library name, a class name and named
 * 32-bit integers. The writer is held to a file spelled out by hand, and the reader to round trips
 * and a long list of inputs it must refuse. Refusals start from that same 76-byte file with one
 * thing changed, or from foreign data. The offsets used are positions in that layout, so a change
 * to KnownFile's names moves them.
 */
#include "engine/serial/msnrbf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine::serial {
namespace {

Int32Record Best(std::int32_t score) { return {"zumbalo_eggs", "PlayerData", {{"dataScore", score}}}; }

// Takes ints so that values such as 0xFF can be listed without a narrowing error; zero bytes are
// kept as well.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The whole file for a best score of 300, written out by hand from the record layout.
std::string KnownFile() {
    // The 17-byte header, with numbers in little-endian order: record type 0, root id 1, header id
    // -1, major version 1, minor version 0.
    std::string f = Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    // The library record, type 12, declares id 2. The last 12 is the length of the name that
    // follows, which starts at offset 23.
    f += Bytes({12, 2, 0, 0, 0, 12}) + "zumbalo_eggs";
    // The class record, type 5, has object id 1, the root id named in the header.
    f += Bytes({5, 1, 0, 0, 0, 10}) + "PlayerData";
    // One member, then its name with a length of 9.
    f += Bytes({1, 0, 0, 0, 9}) + "dataScore";
    // Member kind 0 (primitive), type 8 (int32), and a reference to library 2 declared above.
    f += Bytes({0, 8, 2, 0, 0, 0});
    // 300 is 0x012C, stored low byte first.
    f += Bytes({0x2C, 0x01, 0, 0});
    f += Bytes({11});
    return f;
}

TEST(Msnrbf, WritesTheExactBytesOfAKnownRecord) { EXPECT_EQ(WriteInt32Record(Best(300)), KnownFile()); }

TEST(Msnrbf, ReadsBackWhatItWrites) {
    // Covers zero, a value needing two bytes, a negative one and the largest int32.
    for (std::int32_t score : {0, 1, 300, -5, 2147483647}) {
        std::string error;
        auto r = ReadInt32Record(WriteInt32Record(Best(score)), error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->className, "PlayerData");
        EXPECT_EQ(r->Member("dataScore"), score);
        EXPECT_FALSE(r->Member("other"));
    }
}

TEST(Msnrbf, LongNamesUseSeveralLengthBytes) {
    // 200 does not fit in the seven bits one length byte carries: the low seven, 0x48, gain the
    // continuation bit and become 0xC8, and the remaining 1 follows in a second byte.
    Int32Record rec{std::string(200, 'L'), "PlayerData", {{"dataScore", 7}, {"coins", 9}}};
    const std::string bytes = WriteInt32Record(rec);
    // 200 = 0xC8 is written as 0xC8 0x01.
    EXPECT_EQ(bytes.substr(22, 2), Bytes({0xC8, 0x01}));
    std::string error;
    auto r = ReadInt32Record(bytes, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->libraryName, rec.libraryName);
    EXPECT_EQ(r->Member("coins"), 9);
}

TEST(Msnrbf, EveryTruncationIsRefused) {
    const std::string whole = KnownFile();
    // Stops one short of the full size, so the lengths run from 0 to 75 and the last case lacks
    // only the message end.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ReadInt32Record(whole.substr(0, n), error)) << "length " << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Msnrbf, RefusesAltered) {
    struct Case {
        const char* what;
        std::size_t at;
        int value;
    };
    // Each row spoils a single field and leaves the rest valid, so the reader has to check that
    // very field. Some values are legal alone and wrong only in context: library 3 was never
    // declared, and object 7 is not the root the header names.
    const Case cases[] = {
        {"header record type", 0, 1},
        {"root id zero", 1, 0},
        {"header id", 5, 0},
        {"major version", 9, 2},
        {"minor version", 13, 1},
        {"library record type", 17, 13},
        {"library id equal to the root", 18, 1},
        {"class record type (class with id)", 35, 1},
        {"object id other than the root", 36, 7},
        {"member kind not primitive", 65, 1},
        {"primitive type not int32 (int64)", 66, 9},
        {"library reference to no library", 67, 3},
        {"message end", 75, 10},
    };
    for (const Case& c : cases) {
        std::string bytes = KnownFile();
        // Writing past the end of the string would be undefined, so a wrong offset stops the test
        // first.
        ASSERT_LT(c.at, bytes.size());
        bytes[c.at] = static_cast<char>(c.value);
        std::string error;
        EXPECT_FALSE(ReadInt32Record(bytes, error)) << c.what;
    }
}

TEST(Msnrbf, RefusesTrailingAndOversizedStreams) {
    std::string error;
    EXPECT_FALSE(ReadInt32Record(KnownFile() + Bytes({0}), error));
    // The record at the front is valid; the zeros after it push the stream past the size limit.
    EXPECT_FALSE(ReadInt32Record(KnownFile() + std::string(kMaxRecordStreamBytes, '\0'), error));
    EXPECT_FALSE(ReadInt32Record(std::string(kMaxRecordStreamBytes + 1, '\x05'), error));
}

TEST(Msnrbf, RefusesDeclaredSizesTheStreamCannotBack) {
    std::string error;
    // A member count of two billion in a file of 76 bytes.
    std::string bytes = KnownFile();
    // The member count sits at offset 51: 17 for the header, 18 for the library record and 16 for
    // the class record up to its name's end. These bytes read as 2147483647.
    bytes.replace(51, 4, Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_FALSE(ReadInt32Record(bytes, error));
    // Checking the message shows the count itself was refused, not a later read that ran out of
    // data.
    EXPECT_NE(error.find("member count"), std::string::npos) << error;
    // A negative member count.
    bytes.replace(51, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(ReadInt32Record(bytes, error));
    // A library name of 2^31 - 1 bytes, and a length prefix of six bytes.
    bytes = KnownFile();
    // Four bytes give 28 one-bits and the 7 adds three more, making 2^31 - 1.
    bytes.replace(22, 1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}));
    EXPECT_FALSE(ReadInt32Record(bytes, error));
    bytes = KnownFile();
    // Five bytes of seven bits already cover 32, so a sixth is refused.
    bytes.replace(22, 1, Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}));
    EXPECT_FALSE(ReadInt32Record(bytes, error));
}

TEST(Msnrbf, RefusesPaddedStringLengths) {
    // 12 written as 0x8C 0x00 reads as 12 too, but no writer pads, so the file is foreign.
    std::string bytes = KnownFile();
    bytes.replace(22, 1, Bytes({0x8C, 0x00}));
    std::string error;
    EXPECT_FALSE(ReadInt32Record(bytes, error));
    // Both lengths decode to 12 and the name would read correctly, so the message must confirm
    // that the padding was the reason.
    EXPECT_NE(error.find("padding"), std::string::npos) << error;
}

TEST(Msnrbf, RefusesForeignFiles) {
    std::string error;
    EXPECT_FALSE(ReadInt32Record("", error));
    EXPECT_FALSE(ReadInt32Record("<?xml version=\"1.0\"?><PlayerData/>", error));
    EXPECT_FALSE(ReadInt32Record(Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), error));
    // A record with the same member named twice.
    EXPECT_FALSE(ReadInt32Record(WriteInt32Record({"lib", "PlayerData", {{"a", 1}, {"a", 2}}}), error));
    // Empty class and member names.
    EXPECT_FALSE(ReadInt32Record(WriteInt32Record({"lib", "", {{"a", 1}}}), error));
    // The writer does not reject bad names, which lets it build these records; refusing them is
    // the reader's job.
    EXPECT_FALSE(ReadInt32Record(WriteInt32Record({"lib", "PlayerData", {{"", 1}}}), error));
}

}  // namespace
}  // namespace engine::serial
