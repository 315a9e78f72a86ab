#pragma once
// What the app shell tests share: the app's types registered, a world with one scene, a
// temporary assets folder for scenes and templates a test writes, and the app log's lines.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/codec.hpp"
#include "engine/scene/templates.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets.hpp"

namespace apptest {

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("zb-app") {}
};

// Lines of the app log at warning level or above while it is alive.
class LogLines {
public:
    LogLines() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            if (level >= engine::log::Level::Warning) lines.emplace_back(text);
        });
    }
    ~LogLines() { engine::log::RemoveListener(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class AppTest : public testing::Test {
protected:
    AppTest() : previousAssets_(engine::paths::AssetsFolder()) {
        engine::meta::RegisterCoreTypes();
        engine::ui::RegisterUiTypes();
        RegisterAppTypes();
        engine::paths::SetAssetsFolder(assets_.path());
        engine::scene::ClearTemplateCache();
        // Routes pointers to widgets.
        world_.AddSystem<engine::ui::EventSystem>(world_);
        scene_ = &world_.CreateScene("Main", 0);
        world_.SetActiveScene(scene_);
    }
    ~AppTest() override {
        engine::paths::SetAssetsFolder(previousAssets_);
        engine::scene::ClearTemplateCache();
    }

    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world_.CreateObject(name, parent);
    }
    // A chain of objects below parent, made as needed ("A/B/C").
    engine::GameObject* MakePath(engine::GameObject* parent, const std::string& path) {
        engine::GameObject* current = parent;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::GameObject* next = current ? current->Find(part) : nullptr;
            if (!next) next = Make(part, current);
            current = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return current;
    }
    void Frame(double seconds = 1.0 / 60) { world_.Tick(seconds); }

    TempFolder assets_;
    engine::World world_;
    engine::Scene* scene_ = nullptr;

private:
    std::string previousAssets_;
};

}  // namespace apptest
