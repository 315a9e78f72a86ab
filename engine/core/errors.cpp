#include "engine/core/errors.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {
UnhandledErrorSink& Sink() {
    static UnhandledErrorSink sink;
    return sink;
}
}  // namespace

void SetUnhandledErrorSink(UnhandledErrorSink sink) { Sink() = std::move(sink); }

void ReportUnhandled(std::exception_ptr error, std::string_view where) {
    std::string what = "unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log::Error("unhandled error in {}: {}", where, what);
    if (Sink()) {
        try {
            Sink()(where, what);
        } catch (...) {
            log::Error("the crash reporter failed while reporting an error");
        }
    }
}

}  // namespace engine
