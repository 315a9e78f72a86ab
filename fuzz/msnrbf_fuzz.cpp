// libFuzzer harness for the MS-NRBF record reader. Whatever the bytes, the reader must return
// or refuse without reading out of bounds, and what it accepts must write back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/serial/msnrbf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto record = engine::serial::ReadInt32Record(bytes, error);
    if (record) {
        // The layout has one spelling, so an accepted stream is exactly what the writer makes.
        if (engine::serial::WriteInt32Record(*record) != bytes) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
