#pragma once
// Registration of asset installers, for the .cpp files that register types.
#include "engine/di/installer.hpp"
#include "engine/meta/codec.hpp"

namespace engine::di {

// Registers T as a record deriving from AssetInstaller, and remembers how to see a loaded T as
// an AssetInstaller (the record is kept as a T, so the conversion must start from T).
template <typename T>
meta::TypeBuilder<T> RegisterAssetInstaller(const char* name) {
    static_assert(std::is_base_of_v<AssetInstaller, T>, "an asset installer derives from di::AssetInstaller");
    detail::AddAssetInstallerCast(std::type_index(typeid(T)),
                                  [](void* p) -> AssetInstaller* { return static_cast<T*>(p); });
    return meta::Register<T, AssetInstaller>(name);
}

}  // namespace engine::di
