#pragma once
// The MS-NRBF record stream for save files that hold one object of one class whose members are
// all 32-bit signed integers: header (root id 1), library (id 2), class with members and types,
// the member values, message end. The reader is strict and bounded: it accepts that layout only, checks every
// length and id against the bytes it holds before using them, and never allocates more than the
// input can back. The writer writes the same layout byte for byte.
//
// This file depends on the standard library only, so the fuzz harness can build it alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::serial {

struct Int32Record {
    std::string libraryName;  // the code module that declares the class; readers ignore it
    std::string className;
    std::vector<std::pair<std::string, std::int32_t>> members;

    // The member's value, or nothing when the record has no member of that name.
    std::optional<std::int32_t> Member(std::string_view name) const;
};

// Files longer than this are refused as foreign before any parsing.
inline constexpr std::size_t kMaxRecordStreamBytes = 64 * 1024;

std::string WriteInt32Record(const Int32Record& record);

// Nothing, with the reason in `error`, for anything but a whole stream of the layout above.
std::optional<Int32Record> ReadInt32Record(std::string_view bytes, std::string& error);

}  // namespace engine::serial
