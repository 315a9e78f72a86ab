#pragma once

namespace engine::sdk {

// Registers the offline backends' settings records (AdsBackendSettings).
void RegisterSdkTypes();

}  // namespace engine::sdk
