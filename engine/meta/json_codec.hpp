#pragma once
// Registration plus single values read from and written to JSON directly, for code that
// already works in JSON (the scene reader, settings assets, tests). It brings in the JSON
// library: files that only register types include codec.hpp instead.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/meta/codec.hpp"
#include "engine/meta/value_codec.hpp"

namespace engine::meta {

template <typename T>
struct Codec {
    static void Read(T& v, const json& j, LoadContext& ctx) { CodecFor<T>().Read(&v, j, ctx); }
    static json Write(const T& v, const SaveContext& ctx) {
        json out;
        CodecFor<T>().Write(&v, ctx, out);
        return out;
    }
    static std::string Name() { return CodecFor<T>().Name(); }
};

}  // namespace engine::meta
