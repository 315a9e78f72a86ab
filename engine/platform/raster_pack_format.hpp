#pragma once
// The pack's layout, shared by its reader and its writer. Little-endian: the magic, the entry
// count, a reserved zero, a hash of the index, then the index (key, offset from the start of
// the file, packed and unpacked size, per entry, sorted by key) and the packed entries.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::platform::pack_format {

inline constexpr char kMagic[8] = {'Z', 'B', 'P', 'I', 'C', 'S', '0', '1'};
inline constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 4 + 4 + 8;
inline constexpr std::size_t kEntryBytes = 8 + 8 + 4 + 4;

inline void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline std::uint64_t Take(const char* in, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

}  // namespace engine::platform::pack_format
