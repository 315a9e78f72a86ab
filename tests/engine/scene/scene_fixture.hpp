#pragma once
// What the scene data tests share: the test types registered, the assets folder pointed at the
// test assets, a temporary folder for files a test writes, and the error lines of the app log.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/scene/templates.hpp"
#include "tests/engine/scene/test_types.hpp"

namespace scenetest {

inline const std::string kTestAssets = ZB_SCENE_TEST_ASSETS;

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("zb-scene") {}
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Error lines written to the app log while it is alive.
class ErrorLog {
  public:
    ErrorLog() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            if (level == engine::log::Level::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { engine::log::RemoveListener(id_); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

class SceneTest : public testing::Test {
  protected:
    SceneTest() : previousAssets_(engine::paths::AssetsFolder()) {
        RegisterTestTypes();
        engine::paths::SetAssetsFolder(kTestAssets);
        engine::scene::ClearTemplateCache();
        Journal().clear();
    }
    ~SceneTest() override {
        engine::paths::SetAssetsFolder(previousAssets_);
        engine::scene::ClearTemplateCache();
    }

  private:
    std::string previousAssets_;
};

}  // namespace scenetest
