#pragma once
// The boundary where the engine catches what escapes a hook, a routine step, a tween callback
// or a bound event. The error goes to the app log and to the crash reporter as unhandled; the
// frame goes on.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

using UnhandledErrorSink = std::function<void(std::string_view where, std::string_view what)>;
// A sink that also wants the error's type name (a crash report records it).
using TypedUnhandledErrorSink =
    std::function<void(std::string_view where, std::string_view type, std::string_view what)>;

// The crash reporter installs its sink here; the log line is written whatever the sink.
void SetUnhandledErrorSink(UnhandledErrorSink sink);
void SetUnhandledErrorSink(TypedUnhandledErrorSink sink);
void SetUnhandledErrorSink(std::nullptr_t);
void ReportUnhandled(std::exception_ptr error, std::string_view where);

// The thrown object's class name without its namespaces ("InvalidOperationException",
// "runtime_error", "int"); "unknown" when there is nothing to name.
std::string ErrorTypeName(std::exception_ptr error);

// Runs fn, reporting anything it throws as unhandled at `where`.
template <typename Fn>
void Guarded(std::string_view where, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        ReportUnhandled(std::current_exception(), where);
    }
}

}  // namespace engine
