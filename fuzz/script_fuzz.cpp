// libFuzzer harness for the automation driver: the input is a script, run line by line against
// a small scene of real widgets (fuzz/world/scenes/Playground.json: a button, a slider, a
// toggle, texts, a tween, the back key). Whatever the lines, each must run or fail with its
// error line, never crash, trip a sanitizer or leak.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/ui/widgets.hpp"
#include "fuzz/fuzz_world.hpp"
#include "host/automation/driver.hpp"
#include "services/register.hpp"

namespace {

// The app's backend less what reaches outside the process: a screenshot writes no file (there
// is no renderer here, and the fuzzer would name any path). Frames past the input's budget are
// skipped, so a long `advance` costs a loop, not minutes of simulated play.
class Backend final : public host::DriverBackend {
  public:
    explicit Backend(fuzz::FuzzWorld& w) : w_(w) {}

    void Frame(double seconds) override {
        if (framesLeft_ == 0) return;
        --framesLeft_;
        w_.Frame(seconds);
    }
    void PointerDown(engine::Vec2 canvas) override { w_.world().input().InjectPointerDown(canvas); }
    void PointerMove(engine::Vec2 canvas) override { w_.world().input().InjectPointerMove(canvas); }
    void PointerUp(engine::Vec2 canvas) override { w_.world().input().InjectPointerUp(canvas); }
    bool Key(const std::string& name) override {
        auto& input = w_.world().input();
        if (name == "escape" || name == "back") {
            input.InjectKey(engine::Key::Escape);
        } else if (name == "return" || name == "enter") {
            input.InjectKey(engine::Key::Return);
        } else if (name == "space") {
            input.InjectKey(engine::Key::Space);
        } else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
            input.InjectKey(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
        } else {
            return false;
        }
        return true;
    }
    bool Screenshot(const std::string&) override { return true; }
    // Writes nowhere, as screenshots: an input could name any folder.
    bool DrawList(const std::string&) override { return true; }
    bool TextOf(engine::GameObject& object, std::string& out) override {
        auto* text = object.GetComponentInChildren<engine::ui::Text>(true);
        if (!text) return false;
        out = text->text;
        return true;
    }
    void SetNetwork(bool reachable) override { w_.world().device().SetNetworkReachable(reachable); }
    void Push(const std::string& sender, const std::string& text) override {
        DeliverPushMessage(sender, text);
    }
    void Link(const std::string& url) override { DeliverIncomingLink(url); }

  private:
    fuzz::FuzzWorld& w_;
    int framesLeft_ = 40;
};

// `dump FILE` and `hash FILE` write to any path the input names: left out (`hash` alone stays).
// A line that loads a whole game scene costs far more than the rest of an input; the scene
// harness covers scene data, so only the small scenes are loaded here. A `soak` plays up to
// days of input whatever the frame budget, so it is left to its own tests.
bool Kept(const std::string& line) {
    const auto words = host::SplitCommand(line);
    if (words.empty()) return true;
    if (words[0] == "dump" || words[0] == "soak") return false;
    if (words[0] == "hash") return words.size() < 2;
    if (words[0] == "load") return words.size() < 2 || words[1] == "Playground";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string script;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (Kept(line)) script += line + "\n";

    fuzz::FuzzWorld w;
    if (!w.world().LoadSceneNow("Playground", engine::LoadMode::Single)) return 0;
    Backend backend(w);
    host::AutomationDriver driver(w.world(), backend, 1.0 / 60.0);
    driver.RunText(script, "fuzz");
    return 0;
}
