#pragma once
// libsndfile, opened on the first clip read. The library pulls in its codecs (FLAC, Vorbis,
// Opus, MPEG audio) when loaded, which a start that plays no sound yet has no use for. Internal
// to the clip cache; while the library cannot be opened (logged once) no clip loads and every
// sound stays silent.
#include <sndfile.h>

#include <string>

namespace engine::audio::sndfile {

struct Functions {
    decltype(&::sf_open_fd) open_fd = nullptr;
    decltype(&::sf_readf_float) readf_float = nullptr;
    decltype(&::sf_strerror) strerror = nullptr;
    decltype(&::sf_close) close = nullptr;

    bool usable() const { return open_fd && readf_float && strerror && close; }
};

// The library's functions, opened by the first call from any thread; all null when it cannot
// be opened.
const Functions& Library();
// Opens `file` and resolves the functions; all null (and one error line logged) when it fails.
Functions Open(const std::string& file);
// Whether a call has opened it (a test's question: nothing opens it to answer).
bool Opened();
// The file it is opened from.
const std::string& LibraryName();

}  // namespace engine::audio::sndfile
