/*
 * Turns a caught exception into a log line and a call to one process-wide sink. Guarded catches
 * and hands the exception to ReportUnhandled, which takes the text from what(), the class name
 * from ErrorTypeName, and then calls the sink. Both kinds of sink are stored in the typed form, so
 * reporting has a single path.
 */
#include "engine/core/errors.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"

namespace engine {
namespace {

TypedUnhandledErrorSink& Sink() {
    static TypedUnhandledErrorSink sink;
    return sink;
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// "a::b::C<x::Y>" -> "C<x::Y>": only the qualifiers outside template arguments go.
std::string WithoutNamespaces(const std::string& name) {
    // In "a::b::C<x::Y>" start moves to 3 and then 6, while the "::" at depth 1 is ignored.
    // Counting parentheses lets "(anonymous namespace)::Foo" become "Foo".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

void SetUnhandledErrorSink(UnhandledErrorSink sink) {
    // Tested before wrapping: a lambda around an empty function would count as a set sink and
    // throw when called.
    if (!sink) {
        Sink() = nullptr;
        return;
    }
    Sink() = [sink = std::move(sink)](std::string_view where, std::string_view, std::string_view what) {
        sink(where, what);
    };
}

void SetUnhandledErrorSink(TypedUnhandledErrorSink sink) {
    Sink() = std::move(sink);
}

// A bare nullptr converts to either function type, so without this overload the call would be
// ambiguous.
void SetUnhandledErrorSink(std::nullptr_t) {
    Sink() = nullptr;
}

std::string ErrorTypeName(std::exception_ptr error) {
    if (!error) return "unknown";
    try {
        // The runtime only knows the type of an exception being handled, so it is thrown again
        // here.
        std::rethrow_exception(error);
    } catch (...) {
        // Asks the runtime, so a thrown int or a class outside std::exception has a name too.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? WithoutNamespaces(Demangled(*type)) : std::string("unknown");
    }
}

void ReportUnhandled(std::exception_ptr error, std::string_view where) {
    // Stays as the text for a null error and for thrown values outside std::exception, such as an
    // int.
    std::string what = "unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string type = ErrorTypeName(error);
    log::Error("unhandled error in {}: {}: {}", where, type, what);
    if (Sink()) {
        // An exception from the sink must not leave here, as Guarded calls this from its own catch
        // block.
        try {
            Sink()(where, type, what);
        } catch (...) {
            log::Error("the crash reporter failed while reporting an error");
        }
    }
}

}  // namespace engine
