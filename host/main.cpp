// zumbalo: the app. A window where there is a display; headless for tests, screenshots and the
// demo tour.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/platform/system.hpp"
#include "host/app.hpp"
#include "host/data_folder_lock.hpp"

int main(int argc, char** argv) {
    // A file-size limit then fails the write (EFBIG), which every writer handles, instead of
    // ending the app.
    std::signal(SIGXFSZ, SIG_IGN);
    // A logout or a `kill` saves and ends cleanly, with status 0.
    engine::platform::CatchTerminationSignals();
    engine::platform::CatchComeForwardRequests();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = host::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), host::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(host::Usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("zumbalo %s\n", host::Version());
        return 0;
    }
    // The folder is settled before anything reads it, so the lock covers all the app keeps.
    if (options->dataDir.empty()) {
        engine::paths::SetDataFolder(engine::platform::DefaultDataFolder());
        engine::paths::SetCacheFolder(engine::platform::DefaultCacheFolder());
        engine::paths::SetLogFolder(engine::platform::DefaultStateFolder());
    } else {
        engine::paths::SetDataFolder(options->dataDir);
    }
    host::DataFolderLock lock;
    switch (lock.Take(engine::paths::DataFolder(), error)) {
        case host::DataFolderLock::Result::Owned:
            break;
        case host::DataFolderLock::Result::Taken:
            // Status 3 either way: this launch did not run.
            if (lock.AskOwnerToComeForward(engine::paths::DataFolder()))
                std::fprintf(stderr,
                             "zumbalo: another zumbalo is already running with the data folder %s; "
                             "it was asked to come to the front\n",
                             engine::paths::DataFolder().c_str());
            else
                std::fprintf(stderr,
                             "zumbalo: another zumbalo is already running with the data folder %s; "
                             "switch to that one, or close it first\n",
                             engine::paths::DataFolder().c_str());
            return 3;
        case host::DataFolderLock::Result::Failed:
            // The app still runs; its saves then fail one by one, each logged.
            engine::log::Warning("the data folder is not locked: {}", error);
            break;
    }
    host::App app(*options);
    if (!app.ok()) {
        std::fprintf(stderr, "zumbalo: no renderer could be created (see the log)\n");
        return 1;
    }
    if (!app.LoadFirstScene()) return 1;
    for (const auto& link : options->links) app.Link(link);
    if (options->exitAfterFirstFrame) {
        app.Frame(options->dt);
        return 0;
    }

    if (!options->script.empty()) {
        const int failures = app.RunScript(options->script);
        if (app.stopRequested()) {
            app.SaveAndStop();
            return 0;
        }
        if (!options->screenshot.empty()) app.Screenshot(options->screenshot);
        if (failures > 0) {
            std::fprintf(stderr, "zumbalo: %d script line(s) failed\n", failures);
            return 1;
        }
        return 0;
    }
    if (options->headless) {
        // Without a script a headless run shows the first second and, if asked, keeps a picture.
        for (int i = 0; i < 60 && !app.stopRequested(); ++i) app.Frame(options->dt);
        if (app.stopRequested()) {
            app.SaveAndStop();
            return 0;
        }
        if (!options->screenshot.empty() && !app.Screenshot(options->screenshot)) return 1;
        return 0;
    }
    app.RunWindow();
    if (app.stopRequested()) app.SaveAndStop();
    return 0;
}
