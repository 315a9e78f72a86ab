#include "engine/sdk/main_loop.hpp"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/input.hpp"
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

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~Workers() {
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
};
Workers& BackgroundWorkers() {
    static Workers w;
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
    auto& w = BackgroundWorkers();
    std::lock_guard lock(w.mutex);
    w.threads.emplace_back([fn = std::move(fn)] { fn(); });
}

void WaitForBackgroundWork() {
    std::vector<std::thread> threads;
    {
        auto& w = BackgroundWorkers();
        std::lock_guard lock(w.mutex);
        threads.swap(w.threads);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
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
