// A FIFO in a sound clip's place is refused at once: opening it for reading would wait for a
// writer that never comes, with the frame loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/clip_cache.hpp"
#include "engine/core/paths.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

TEST(SoundFifo, AFifoInAClipsPlaceIsRefusedWithoutWaiting) {
    testsupport::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() + "/jump.wav").c_str(), 0600), 0);
    engine::paths::SetAssetsFolder(folder.path());
    // In a child with an alarm: a loader that blocks is killed instead of hanging the suite.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        engine::audio::ClipCache clips(engine::audio::ClipDecode::HeaderOnly);
        const auto clip = clips.Get(engine::AudioClip{"jump.wav"});
        ::_exit(clip && !clip->loaded ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the loader blocked on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
