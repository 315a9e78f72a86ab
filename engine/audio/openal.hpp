#pragma once
// OpenAL Soft, opened on its first call. A start that plays no sound yet (the main menu's first
// frame) then costs none of the library's memory. Internal to the audio code: its al and alc
// calls are written `al::alGenSources(...)`, always qualified (OpenAL's headers declare the
// library's own functions too, and an unqualified call with a device or context argument would
// find those). While the library cannot be opened (logged once) every call does nothing and
// returns zero: no device, no context, no error.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>
#include <type_traits>

// Every function the audio code calls, with the type OpenAL's headers give its pointer.
#define ZB_OPENAL_FUNCTIONS(X)                                                                         \
    X(alBufferData, LPALBUFFERDATA)                                                                    \
    X(alDeleteBuffers, LPALDELETEBUFFERS)                                                              \
    X(alDeleteSources, LPALDELETESOURCES)                                                              \
    X(alGenBuffers, LPALGENBUFFERS)                                                                    \
    X(alGenSources, LPALGENSOURCES)                                                                    \
    X(alGetError, LPALGETERROR)                                                                        \
    X(alGetSourcei, LPALGETSOURCEI)                                                                    \
    X(alGetString, LPALGETSTRING)                                                                      \
    X(alListenerf, LPALLISTENERF)                                                                      \
    X(alSource3f, LPALSOURCE3F)                                                                        \
    X(alSourcePause, LPALSOURCEPAUSE)                                                                  \
    X(alSourcePlay, LPALSOURCEPLAY)                                                                    \
    X(alSourceQueueBuffers, LPALSOURCEQUEUEBUFFERS)                                                    \
    X(alSourceRewind, LPALSOURCEREWIND)                                                                \
    X(alSourceStop, LPALSOURCESTOP)                                                                    \
    X(alSourceUnqueueBuffers, LPALSOURCEUNQUEUEBUFFERS)                                                \
    X(alSourcef, LPALSOURCEF)                                                                          \
    X(alSourcei, LPALSOURCEI)                                                                          \
    X(alcCloseDevice, LPALCCLOSEDEVICE)                                                                \
    X(alcCreateContext, LPALCCREATECONTEXT)                                                            \
    X(alcDestroyContext, LPALCDESTROYCONTEXT)                                                          \
    X(alcGetCurrentContext, LPALCGETCURRENTCONTEXT)                                                    \
    X(alcGetProcAddress, LPALCGETPROCADDRESS)                                                          \
    X(alcGetString, LPALCGETSTRING)                                                                    \
    X(alcIsExtensionPresent, LPALCISEXTENSIONPRESENT)                                                  \
    X(alcMakeContextCurrent, LPALCMAKECONTEXTCURRENT)                                                  \
    X(alcOpenDevice, LPALCOPENDEVICE)

namespace engine::audio::al {

struct Functions {
#define ZB_OPENAL_FIELD(name, type) type name = nullptr;
    ZB_OPENAL_FUNCTIONS(ZB_OPENAL_FIELD)
#undef ZB_OPENAL_FIELD
};

// The library's functions, opened by the first call from any thread; all null when it cannot
// be opened.
const Functions& Library();
// Whether a call has opened it (a test's question: nothing opens it to answer).
bool Opened();
// The file it is opened from.
const std::string& LibraryName();

template <typename F, typename... A>
auto Call(F function, A... args) {
    using Result = decltype(function(args...));
    if (!function) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    return function(args...);
}

#define ZB_OPENAL_CALL(name, type)                        \
    template <typename... A>                              \
    auto name(A... args) {                                \
        return Call(Library().name, args...);             \
    }
ZB_OPENAL_FUNCTIONS(ZB_OPENAL_CALL)
#undef ZB_OPENAL_CALL

}  // namespace engine::audio::al
