/*
 * Turns an Int32Record into a byte stream and back. Writing appends the parts to one string
 * through the Put helpers; reading moves a single Cursor over the bytes in the same order, and the
 * first step that fails leaves its reason in the caller's error text and ends the parse. The two
 * directions mirror each other, so a change to the layout, the ids or the string length encoding
 * has to be made in both.
 */
#include "engine/serial/msnrbf.hpp"

namespace engine::serial {

namespace {

// The byte that opens each part of the stream. The values belong to the format, so they cannot be
// renumbered.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithMembersAndTypes = 5,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
};
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kPrimitiveInt32 = 8;
// The writer uses these two ids and the reader accepts no others; the class part points back to
// its library through kLibraryId.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Smallest number of bytes one member takes: a one-character name with its length, its binary
// type, its primitive type and its value. Bounds the member count by the bytes that back it.
constexpr std::size_t kMinBytesPerMember = 2 + 1 + 1 + 4;

void PutByte(std::string& out, std::uint8_t b) { out.push_back(static_cast<char>(b)); }

// Lowest byte first, whatever the host's byte order: 258 is written as 02 01 00 00. The unsigned
// copy keeps the sign out of the shifts, and -1 comes out as four FF bytes.
void PutInt32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) PutByte(out, static_cast<std::uint8_t>((u >> shift) & 0xFFu));
}

// The length goes first, in groups of seven bits from the lowest up, with the high bit set on a
// byte that has another after it: 300 becomes AC 02. The loop tests at its end so that an empty
// string still writes its one zero length byte.
void PutString(std::string& out, const std::string& s) {
    auto length = static_cast<std::uint32_t>(s.size());
    do {
        auto b = static_cast<std::uint8_t>(length & 0x7Fu);
        length >>= 7;
        if (length != 0) b |= 0x80u;
        PutByte(out, b);
    } while (length != 0);
    out += s;
}

// A cursor that never reads past the end; every read says whether it could.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    bool Byte(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    // On a short stream neither the position nor out changes.
    bool Int32(std::int32_t& out) {
        if (remaining() < 4) return false;
        std::uint32_t u = 0;
        // The inner cast to uint8_t matters where char is signed: without it a byte of 0x80 or
        // more would spread ones over the higher bits.
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // A length-prefixed string: at most five 7-bit groups, no padding group, a length that fits
    // a signed 32-bit count and that the remaining bytes hold.
    bool String(std::string& out, std::string& error) {
        // Five groups can carry 35 bits, so the sum is kept in 64 and the range check below sees
        // the true length, not a wrapped one.
        std::uint64_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t b = 0;
            if (!Byte(b)) return Fail(error, "string length runs past the end");
            length |= static_cast<std::uint64_t>(b & 0x7Fu) << (7 * group);
            // A last group of zero means the length was padded; the writer never does that.
            if (group > 0 && b == 0) return Fail(error, "string length written with a padding byte");
            if ((b & 0x80u) == 0) break;
            // Group 4 is the fifth byte. Stopping when it announces another also keeps the shift
            // above at 28 or less.
            if (group == 4) return Fail(error, "string length longer than five bytes");
        }
        if (length > 0x7FFFFFFFu) return Fail(error, "string length out of range");
        // This has to come before the copy: substr would quietly cut an overlong length down to
        // what is left and hand back a shorter string.
        if (length > remaining()) return Fail(error, "string runs past the end");
        out.assign(bytes_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    static bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

bool Expect(Cursor& c, std::uint8_t expected, const char* what, std::string& error) {
    std::uint8_t b = 0;
    if (!c.Byte(b)) return Cursor::Fail(error, "truncated");
    if (b != expected) {
        // Byte has already stepped past the wrong value, hence the minus one for its offset.
        error = std::string("unexpected ") + what + " " + std::to_string(b) + " at byte " + std::to_string(c.position() - 1);
        return false;
    }
    return true;
}

bool ExpectInt32(Cursor& c, std::int32_t expected, const char* what, std::string& error) {
    std::int32_t v = 0;
    if (!c.Int32(v)) return Cursor::Fail(error, "truncated");
    if (v != expected) {
        error = std::string("unexpected ") + what + " " + std::to_string(v);
        return false;
    }
    return true;
}

// Lets a function that returns an optional of whatever type set the reason and leave in one
// statement.
std::nullopt_t Refuse(std::string& error, const char* why) {
    error = why;
    return std::nullopt;
}

}  // namespace

// The first match wins. In a record that came from ReadInt32Record it is also the only one, since
// repeated names are refused there.
std::optional<std::int32_t> Int32Record::Member(std::string_view name) const {
    for (const auto& [memberName, value] : members)
        if (memberName == name) return value;
    return std::nullopt;
}

// Nothing is checked here: a record without members, with an empty class or member name, or with a
// name used twice gives a stream that ReadInt32Record refuses.
std::string WriteInt32Record(const Int32Record& record) {
    std::string out;
    PutByte(out, kSerializedStreamHeader);
    PutInt32(out, kRootId);
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version

    PutByte(out, kBinaryLibrary);
    PutInt32(out, kLibraryId);
    PutString(out, record.libraryName);

    PutByte(out, kClassWithMembersAndTypes);
    PutInt32(out, kRootId);
    PutString(out, record.className);
    PutInt32(out, static_cast<std::int32_t>(record.members.size()));
    // Names, kinds and primitive types are stored as three separate runs with one entry per
    // member, and the values form a fourth after the library reference. Each run follows the order
    // of members, which is all that ties a value to its name.
    for (const auto& member : record.members) PutString(out, member.first);
    for (std::size_t i = 0; i < record.members.size(); ++i) PutByte(out, kBinaryTypePrimitive);
    for (std::size_t i = 0; i < record.members.size(); ++i) PutByte(out, kPrimitiveInt32);
    PutInt32(out, kLibraryId);

    for (const auto& member : record.members) PutInt32(out, member.second);
    PutByte(out, kMessageEnd);
    return out;
}

std::optional<Int32Record> ReadInt32Record(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxRecordStreamBytes) {
        error = "stream of " + std::to_string(bytes.size()) + " bytes is larger than any save file";
        return std::nullopt;
    }
    Cursor c(bytes);
    Int32Record record;

    // Header: the root object and the only format version there is.
    if (!Expect(c, kSerializedStreamHeader, "record type", error)) return std::nullopt;
    // The ids are fixed: one object and one library, numbered as the writer numbers them.
    const std::int32_t rootId = kRootId;
    if (!ExpectInt32(c, rootId, "root id", error)) return std::nullopt;
    if (!ExpectInt32(c, -1, "header id", error)) return std::nullopt;
    if (!ExpectInt32(c, 1, "major version", error)) return std::nullopt;
    if (!ExpectInt32(c, 0, "minor version", error)) return std::nullopt;

    // Library.
    if (!Expect(c, kBinaryLibrary, "record type", error)) return std::nullopt;
    const std::int32_t libraryId = kLibraryId;
    if (!ExpectInt32(c, libraryId, "library id", error)) return std::nullopt;
    if (!c.String(record.libraryName, error)) return std::nullopt;

    // The root object's class, members and types.
    if (!Expect(c, kClassWithMembersAndTypes, "record type", error)) return std::nullopt;
    if (!ExpectInt32(c, rootId, "object id", error)) return std::nullopt;
    if (!c.String(record.className, error)) return std::nullopt;
    if (record.className.empty()) return Refuse(error, "empty class name");
    std::int32_t memberCount = 0;
    if (!c.Int32(memberCount)) return Refuse(error, "truncated");
    // A negative count must be caught before the cast below, which would turn it into a huge size.
    if (memberCount <= 0) return Refuse(error, "member count is not positive");
    const auto count = static_cast<std::size_t>(memberCount);
    // Tested before the resize, so the allocation stays in proportion to the input: with 80 bytes
    // left, 10 members pass and 11 are refused.
    if (count > c.remaining() / kMinBytesPerMember)
        return Refuse(error, "member count larger than the stream can hold");
    record.members.resize(count);
    for (auto& member : record.members) {
        if (!c.String(member.first, error)) return std::nullopt;
        if (member.first.empty()) return Refuse(error, "empty member name");
    }
    // Member could never reach the second of two equal names. Comparing all pairs stays affordable
    // because the stream limit and the count check allow fewer than 8192 members.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (record.members[i].first == record.members[j].first)
                return Refuse(error, "member named twice");
    for (std::size_t i = 0; i < count; ++i)
        if (!Expect(c, kBinaryTypePrimitive, "member kind", error)) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        if (!Expect(c, kPrimitiveInt32, "primitive type", error)) return std::nullopt;
    if (!ExpectInt32(c, libraryId, "library reference", error)) return std::nullopt;

    for (auto& member : record.members)
        if (!c.Int32(member.second)) return Refuse(error, "truncated");

    if (!Expect(c, kMessageEnd, "record type", error)) return std::nullopt;
    // A valid record followed by more data is refused too, so success means that the whole input
    // was understood.
    if (c.remaining() != 0) {
        error = std::to_string(c.remaining()) + " bytes after the message end";
        return std::nullopt;
    }
    return record;
}

}  // namespace engine::serial
