/*
 * Loads the assets under a folder into a private world and gathers the problems as text. The build
 * list is read first because its order decides the order of the scenes; templates and settings
 * follow, each file with a load context of its own. A file that does not parse adds one problem
 * and is passed over, so one bad file does not hide the faults of the next. Template names are
 * collected up front, so a reference can be checked before the template itself is read.
 */
#include "engine/scene/lint.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/atomic_file.hpp"
#include "engine/core/paths.hpp"
#include "engine/scene/object_io.hpp"

namespace engine::scene {
namespace {

namespace fs = std::filesystem;
using detail::ojson;

// The JSON files of one folder, by name, in a stable order.
std::vector<std::string> JsonFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty range, so an
    // assets folder without, say, settings simply has no files to check there.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes the problems come out in the same order on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Stem(const std::string& file) {
    return fs::path(file).stem().string();
}

class Linter {
  public:
    explicit Linter(std::string folder) : folder_(std::move(folder)) {
        for (const auto& f : JsonFiles(paths::Join(folder_, "templates"))) templates_.insert(Stem(f));
    }

    void BuildList() {
        const std::string file = "scenes/build.json";
        std::optional<ojson> j = Parse(file);
        if (!j) return;
        std::vector<std::string> problems;
        buildOrder_ = detail::ParseBuildList(*j, problems);
        // Names without a file are reported but stay in buildOrder_, where they match no file and
        // so do not disturb the ranking in Scenes.
        for (const auto& name : buildOrder_)
            if (!FileExists(paths::Join(folder_, "scenes/" + name + ".json")))
                problems.push_back("scene " + name + " has no file scenes/" + name + ".json");
        for (const auto& p : problems) problems_.push_back(file + ": " + p);
    }

    void Scenes() {
        // Scenes of the build go first, in build order, so a mini-game's references to the menu
        // scene it opens over resolve as they do in the app.
        std::vector<std::string> files = JsonFiles(paths::Join(folder_, "scenes"));
        auto rank = [&](const std::string& file) {
            const auto it = std::find(buildOrder_.begin(), buildOrder_.end(), Stem(file));
            // Files outside the build list share the last rank, and the stable sort keeps them by
            // name. With the build order menu, game, the files game, menu, test get ranks 1, 0, 2
            // and are read as menu, game, test.
            return it == buildOrder_.end() ? buildOrder_.size() : static_cast<std::size_t>(it - buildOrder_.begin());
        };
        std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        for (const auto& name : files) {
            // The build list lives in the same folder as the scenes but is not one; BuildList has
            // already read it.
            if (name == "build.json") continue;
            const std::string file = "scenes/" + name;
            std::optional<ojson> j = Parse(file);
            if (!j) continue;
            meta::LoadContext ctx;
            ctx.source = file;
            ctx.world = &world_;
            detail::BuildScene(world_, world_.CreateScene(Stem(name)), *j, ctx, TemplateCheck(file));
            Collect(file, ctx);
        }
    }

    void Templates() {
        Scene& holder = world_.CreateScene("(templates)");
        for (const auto& name : JsonFiles(paths::Join(folder_, "templates"))) {
            const std::string file = "templates/" + name;
            std::optional<ojson> j = Parse(file);
            if (!j) continue;
            meta::LoadContext ctx;
            ctx.source = file;
            detail::ObjectReader reader(world_, ctx);
            reader.onTemplate = TemplateCheck(file);
            // Read gives null when the top value is not an object; roots then stays empty.
            // Otherwise roots is filled before the fixups run, as BuildScene does too.
            if (GameObject* root = reader.Read(*j, nullptr, &holder)) ctx.roots = {root};
            ctx.RunFixups();
            Collect(file, ctx);
        }
    }

    void Settings() {
        for (const auto& name : JsonFiles(paths::Join(folder_, "settings"))) {
            const std::string file = "settings/" + name;
            std::optional<ojson> j = Parse(file);
            if (!j) continue;
            meta::LoadContext ctx;
            ctx.source = file;
            // SettingsType returns only types that have createRecord, so the call below needs no
            // check of its own. On null the reason is already in ctx.
            if (const meta::Type* type = detail::SettingsType(*j, ctx)) {
                const meta::RecordPtr record = type->createRecord();
                detail::ReadSettingsFields(*j, *type, record.get(), ctx);
            }
            Collect(file, ctx);
        }
    }

    // Moves the list out, so it is meant to be the last call on the linter.
    std::vector<std::string> TakeProblems() { return std::move(problems_); }

  private:
    std::optional<ojson> Parse(const std::string& file) {
        std::string error;
        std::optional<ojson> j = detail::ParseFile(paths::Join(folder_, file), error);
        if (!j) problems_.push_back(file + ": " + error);
        return j;
    }

    void Collect(const std::string& file, const meta::LoadContext& ctx) {
        for (const auto& e : ctx.errors) problems_.push_back(file + ": " + e);
    }

    std::function<void(const std::string&, const std::string&)> TemplateCheck(const std::string& file) {
        // The file name is captured by copy because the function outlives the parameter, while the
        // linter itself must outlive the function. Problems go straight to problems_, so a file's
        // missing templates are listed ahead of the errors Collect adds afterwards. An empty name
        // refers to no template and passes.
        return [this, file](const std::string& where, const std::string& name) {
            if (!name.empty() && !templates_.count(name))
                problems_.push_back(file + ": " + where + ": template " + name + " does not exist");
        };
    }

    std::string folder_;
    std::set<std::string> templates_;
    std::vector<std::string> buildOrder_;
    std::vector<std::string> problems_;
    // The objects are built in a world of their own and never born: no game code runs.
    World world_;
};

}  // namespace

std::vector<std::string> Lint(const std::string& assetsFolder) {
    Linter linter(assetsFolder);
    linter.BuildList();
    linter.Scenes();
    linter.Templates();
    linter.Settings();
    return linter.TakeProblems();
}

}  // namespace engine::scene
