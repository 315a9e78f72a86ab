/*
 * Gives container tests a world whose scenes are functions. DiScene makes CodeScenes the world's
 * scene source and adds the injection system; LoadWith then stores a builder that creates the
 * context, its installer and the test's objects, and loads it at once. Journal and LogCapture
 * record what happened, and TempAssets redirects the assets folder while it lives. Construction
 * order matters, since the world refers to the scene source and its components may write to the
 * journal.
 */
#pragma once
// Scenes built in code and loaded through the world, so the container runs in the real order:
// objects created unborn, OnSceneCreated, births, then the scene's Initialize.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"

namespace di_test {

using engine::GameObject;
using engine::Scene;
using engine::World;
namespace di = engine::di;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    // Finds the first match, or gives -1 if there is none. As -1 is less than any real position,
    // an order check also needs proof that the earlier line exists.
    std::ptrdiff_t IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }
    int CountOf(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

class CodeScenes : public engine::SceneSource {
public:
    using Builder = std::function<void(World&, Scene&)>;
    void Add(const std::string& name, Builder build) {
        // Adding a known name again replaces its builder but keeps its build index, which is the
        // position in names_.
        if (BuildIndexOf(name) < 0) names_.push_back(name);
        builders_[name] = std::move(build);
    }
    int BuildIndexOf(const std::string& name) const override {
        auto it = std::find(names_.begin(), names_.end(), name);
        return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
    }
    std::string NameOf(int index) const override {
        return index >= 0 && index < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(index)]
                                                                     : "";
    }
    std::unique_ptr<Scene> Create(World& world, const std::string& name) override {
        auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
        // The objects are created before the world has received the scene, which is why the
        // builder is passed the scene itself. A name that was never added makes at() throw
        // std::out_of_range.
        builders_.at(name)(world, *scene);
        return scene;
    }

private:
    std::vector<std::string> names_;
    std::map<std::string, Builder> builders_;
};

// An unborn object, as a loader makes them.
inline GameObject* Make(World& world, Scene& scene, const std::string& name, GameObject* parent = nullptr,
                        bool active = true) {
    // A child is given only its parent; the scene is passed for roots alone. The activity is set
    // while the object is still unborn, so an inactive one does not wake at load.
    GameObject* o = world.CreateObject(name, parent, parent ? nullptr : &scene, false);
    o->SetActive(active);
    return o;
}

// Bindings given by the test.
class LambdaInstaller : public di::MonoInstaller {
public:
    std::function<void(di::Container&)> install;
    void InstallBindings(di::Container& c) override {
        // Calling an empty std::function would throw, so an installer without bindings does
        // nothing.
        if (install) install(c);
    }
};

struct LogCapture {
    std::vector<std::pair<engine::log::Level, std::string>> lines;
    int id;
    LogCapture() {
        // The listener holds this, so copying is deleted: a copy would not be the one listening,
        // yet would remove the same id. The text is copied because a string_view does not own its
        // characters.
        id = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { engine::log::RemoveListener(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // An error line containing every given piece.
    bool HasError(std::initializer_list<std::string_view> pieces) const {
        for (const auto& [level, text] : lines) {
            if (level != engine::log::Level::Error) continue;
            bool all = true;
            // The pieces may appear in any order, but all of them must be in the same line.
            for (std::string_view p : pieces) all = all && text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    int ErrorCount() const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [](const auto& l) { return l.first == engine::log::Level::Error; }));
    }
};

// An assets folder of its own for the test, with a settings/ folder to write assets into.
struct TempAssets {
    std::string root;
    std::string previous;
    TempAssets() {
        static int counter = 0;
        // The process id separates test runs going on side by side, and the counter separates
        // folders within one process.
        root = (std::filesystem::temp_directory_path() /
                ("zb-di-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                   .string();
        std::filesystem::create_directories(root + "/settings");
        // The assets folder is global to the process, so the old value is saved before the change
        // and put back by the destructor.
        previous = engine::paths::AssetsFolder();
        engine::paths::SetAssetsFolder(root);
    }
    ~TempAssets() {
        engine::paths::SetAssetsFolder(previous);
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which matters inside
        // a destructor.
        std::filesystem::remove_all(root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = root + "/settings/" + name + ".json";
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
};

struct DiScene : testing::Test {
    // Declared before the world, which hooks may write to until it is gone.
    Journal journal;
    CodeScenes scenes;
    World world;

    DiScene() {
        world.SetSceneSource(&scenes);
        // Must be added before a scene is loaded, since injection happens during the load.
        world.AddSystem<di::InjectionSystem>(world);
    }

    // Loads a scene with a SceneContext and an installer running `install`; build adds objects.
    Scene* LoadWith(std::function<void(di::Container&)> install, CodeScenes::Builder build,
                    const std::string& name = "Game") {
        // The stored builder keeps whatever references the two functions captured, so the scene
        // must not be loaded again once those locals are gone.
        scenes.Add(name, [install = std::move(install), build = std::move(build)](World& w, Scene& s) {
            GameObject* context = Make(w, s, "SceneContext");
            context->AddComponent<di::SceneContext>();
            // Assigned while the objects are unborn, so the bindings are ready when the container
            // is built.
            context->AddComponent<LambdaInstaller>()->install = install;
            if (build) build(w, s);
        });
        return world.LoadSceneNow(name);
    }
    di::Container& ContainerOf(Scene* scene) {
        di::Container* c = scene ? di::ContainerOf(*scene) : nullptr;
        // Throwing ends the test with a clear failure, so callers can use the reference without a
        // null check.
        if (!c) throw std::runtime_error("the scene has no container");
        return *c;
    }
};

}  // namespace di_test
