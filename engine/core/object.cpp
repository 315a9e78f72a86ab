/*
 * Keeps the logging out of the handle template, so the header that defines handles needs no log
 * include.
 */
#include "engine/core/object.hpp"

#include "engine/core/log.hpp"

namespace engine::detail {

// The name comes from type_info, so its spelling depends on the compiler and may be mangled.
void ReportContractWithoutObject(const std::type_info& contract) {
    log::Error("a handle to contract {} was given something that is no engine object; it reads as empty",
               contract.name());
}

}  // namespace engine::detail
