#pragma once
// The boundary where the engine catches what escapes a hook, a routine step, a tween callback
// or a bound event. The error goes to the app log and to the crash reporter as unhandled; the
// frame goes on.
#include <exception>
#include <functional>
#include <string_view>

namespace engine {

using UnhandledErrorSink = std::function<void(std::string_view where, std::string_view what)>;

// The crash reporter installs its sink here; the log line is written whatever the sink.
void SetUnhandledErrorSink(UnhandledErrorSink sink);
void ReportUnhandled(std::exception_ptr error, std::string_view where);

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
