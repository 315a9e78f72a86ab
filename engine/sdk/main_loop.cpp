#include "engine/sdk/main_loop.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"
#include "engine/platform/platform.hpp"
#include "engine/sdk/offline_ads.hpp"

namespace engine::sdk {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};
Queue& MainQueue() {
    static Queue q;
    return q;
}

// One worker, started on first use and kept: the jobs are short, and a thread per job that is
// never joined keeps its stack mapped until the address space runs out.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::thread thread;

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and nothing is left to do
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            {
                // The log's listeners belong to the main loop: what a job logs is written there.
                log::HeldLines held;
                try {
                    job();
                } catch (const std::exception& e) {
                    log::Error("background job failed: {}", e.what());
                } catch (...) {
                    log::Error("background job failed");
                }
                if (auto lines = held.Take(); !lines.empty())
                    PostToMainLoop([lines = std::move(lines)] { log::WriteAll(lines); });
            }
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};
Worker& BackgroundWorker() {
    // The queue the jobs post to is made first, so it is destroyed after the worker has stopped.
    MainQueue();
    static Worker w;
    return w;
}

}  // namespace

void PostToMainLoop(std::function<void()> fn) {
    auto& q = MainQueue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(fn));
}

void DrainMainLoop() {
    std::vector<std::function<void()>> items;
    {
        auto& q = MainQueue();
        std::lock_guard lock(q.mutex);
        items.swap(q.items);
    }
    for (auto& fn : items) Guarded("sdk continuation", fn);
}

void RunInBackground(std::function<void()> fn) {
    auto& w = BackgroundWorker();
    {
        std::lock_guard lock(w.mutex);
        w.jobs.push_back(std::move(fn));
        if (!w.thread.joinable()) w.thread = StartThread([&w] { w.Run(); });
    }
    w.wake.notify_one();
}

void WaitForBackgroundWork() {
    auto& w = BackgroundWorker();
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&w] { return w.jobs.empty() && !w.busy; });
}

SdkSystem::SdkSystem(World& world) : world_(world), ads_(std::make_shared<ads::OfflineAdNetwork>(world)) {
    auto& net = *ads_;
    world.input().pointerFilter = [&net](const PointerInput& p) { return net.FilterPointer(p); };
    world.input().keyFilter = [&net](int code) { return net.FilterKey(code); };
    if (auto* p = world.GetSystem<platform::Platform>()) {
        layer_ = p->AddDrawLayer([&net](platform::Platform& pl) { net.Draw(pl); });
        platform_ = p;
        platformAlive_ = p->lifetime();
    }
}

SdkSystem::~SdkSystem() {
    world_.input().pointerFilter = nullptr;
    world_.input().keyFilter = nullptr;
    if (platform_ && !platformAlive_.expired())
        static_cast<platform::Platform*>(platform_)->RemoveDrawLayer(layer_);
}

// Ads run on unscaled time, as the SDK's own thread would: a paused game still gets its ad.
void SdkSystem::OnAnimate() {
    DrainMainLoop();
    ads_->Pump(world_.time().unscaledDeltaTime);
}

SdkSystem& EnsureSdkSystem(World& world) {
    if (auto* s = world.GetSystem<SdkSystem>()) return *s;
    return world.AddSystem<SdkSystem>(world);
}

ads::OfflineAdNetwork& AdNetworkOf(World& world) {
    return EnsureSdkSystem(world).ads();
}

}  // namespace engine::sdk
