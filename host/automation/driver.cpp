#include "host/automation/driver.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/codec.hpp"

namespace host {

using json = nlohmann::json;

std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(current);
    return words;
}

static bool ParseNumber(const std::string& s, double& out) {
    std::string t = s;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return !t.empty() && end && *end == '\0';
}

static std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        const json j = json::parse(s, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
    }
    return s;
}

bool CompareValues(const std::string& actual, const std::string& op, const std::string& expected, bool& ok) {
    double a = 0, e = 0;
    if (ParseNumber(actual, a) && ParseNumber(expected, e)) {
        const double eps = 1e-4 * std::max(1.0, std::fabs(e));
        if (op == "==") ok = std::fabs(a - e) <= eps;
        else if (op == "!=") ok = std::fabs(a - e) > eps;
        else if (op == "<") ok = a < e;
        else if (op == "<=") ok = a <= e + eps;
        else if (op == ">") ok = a > e;
        else if (op == ">=") ok = a >= e - eps;
        else return false;
        return true;
    }
    const std::string x = Unquote(actual), y = Unquote(expected);
    if (op == "==") ok = x == y;
    else if (op == "!=") ok = x != y;
    else if (op == "<") ok = x < y;
    else if (op == "<=") ok = x <= y;
    else if (op == ">") ok = x > y;
    else if (op == ">=") ok = x >= y;
    else return false;
    return true;
}

AutomationDriver::AutomationDriver(engine::World& world, DriverBackend& backend, double frameStep)
    : world_(world), backend_(backend), step_(frameStep > 0 ? frameStep : 1.0 / 60.0) {}

int AutomationDriver::RunFile(const std::string& path) {
    const auto text = engine::ReadFile(path, 4u << 20);
    if (!text) {
        source_ = path;
        lineNumber_ = 0;
        Fail("cannot read the script " + path);
        return failures_;
    }
    return RunText(*text, path);
}

int AutomationDriver::RunText(const std::string& text, const std::string& source) {
    source_ = source;
    lineNumber_ = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        RunLine(line);
    }
    return failures_;
}

bool AutomationDriver::Fail(const std::string& message) {
    ++failures_;
    const std::string text = source_ + ":" + std::to_string(lineNumber_) + ": " + currentLine_ + "\n  " + message;
    std::fprintf(stderr, "FAILED %s\n", text.c_str());
    engine::log::Error("automation: {}", text);
    return false;
}

engine::GameObject* AutomationDriver::FindObject(const std::string& rawPath) const {
    std::string path = rawPath;
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    for (const auto& scene : world_.scenes())
        if (scene->isLoaded())
            if (engine::GameObject* o = scene->Find(path)) return o;
    return nullptr;
}

engine::Component* AutomationDriver::FindComponent(const std::string& typeAndIndex) const {
    std::string typeName = typeAndIndex;
    int index = 0;
    if (const auto hash = typeAndIndex.find('#'); hash != std::string::npos) {
        typeName = typeAndIndex.substr(0, hash);
        index = std::atoi(typeAndIndex.c_str() + hash + 1);
    }
    const engine::meta::Type* type = engine::meta::Registry::Get().Find(typeName);
    if (!type) return nullptr;
    engine::Component* found = nullptr;
    int seen = 0;
    world_.ForEachObject(
        [&](engine::GameObject& o) {
            if (found) return;
            for (const auto& c : o.components()) {
                const engine::meta::Type* t = c->type();
                if (t && t->IsA(*type) && seen++ == index) {
                    found = c.get();
                    return;
                }
            }
        },
        true);
    return found;
}

engine::Vec2 AutomationDriver::CanvasCentre(engine::GameObject& object) const {
    const engine::Rect r = object.transform().rect();
    const engine::Vec3 c =
        object.transform().WorldMatrix().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {c.x, c.y};
}

bool AutomationDriver::Tap(engine::GameObject& object) {
    const engine::Vec2 at = CanvasCentre(object);
    backend_.PointerDown(at);
    backend_.Frame(step_);
    backend_.PointerUp(at);
    backend_.Frame(step_);
    return true;
}

static void DumpObject(const engine::GameObject& o, const engine::meta::SaveContext& ctx, json& out) {
    json node;
    node["name"] = o.name;
    node["active"] = o.activeSelf();
    node["activeInHierarchy"] = o.activeInHierarchy();
    const auto p = o.transform().localPosition();
    node["localPosition"] = {p.x, p.y, p.z};
    const auto s = o.transform().size();
    node["size"] = {s.x, s.y};
    json comps = json::array();
    for (const auto& c : o.components()) {
        json cj;
        const engine::meta::Type* t = c->type();
        cj["type"] = t ? t->name : "unregistered";
        cj["enabled"] = c->enabled();
        if (t) cj["fields"] = engine::meta::WriteRecordFields(*t, c.get(), ctx);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    json children = json::array();
    for (std::size_t i = 0; i < o.childCount(); ++i) DumpObject(*o.GetChild(i), ctx, children.emplace_back());
    node["children"] = std::move(children);
    out = std::move(node);
}

bool AutomationDriver::Dump(const std::string& path) const {
    json doc = json::array();
    for (const auto& scene : world_.scenes()) {
        if (!scene->isLoaded()) continue;
        engine::meta::SaveContext ctx;
        for (const auto& r : scene->roots()) ctx.roots.push_back(r.get());
        json sj;
        sj["scene"] = scene->name();
        sj["objects"] = json::array();
        for (const auto& r : scene->roots()) DumpObject(*r, ctx, sj["objects"].emplace_back());
        doc.push_back(std::move(sj));
    }
    return engine::WriteFileAtomic(path, doc.dump(2));
}

bool AutomationDriver::RunLine(const std::string& line) {
    currentLine_ = line;
    const auto words = SplitCommand(line);
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& cmd = words[0];
    auto need = [&](std::size_t n) { return words.size() >= n + 1; };
    auto number = [&](std::size_t i, double& out) { return i < words.size() && ParseNumber(words[i], out); };

    if (cmd == "advance" || cmd == "frames") {
        double v = 0;
        if (!number(1, v) || v < 0) return Fail(cmd + " needs a non-negative number");
        const long long frames = cmd == "frames" ? static_cast<long long>(v) : std::llround(v / step_);
        for (long long i = 0; i < frames; ++i) backend_.Frame(step_);
        return true;
    }
    if (cmd == "tap" || cmd == "press" || cmd == "release" || cmd == "drag") {
        if (!need(1)) return Fail(cmd + " needs a path");
        engine::GameObject* o = FindObject(words[1]);
        if (!o) return Fail("no object at " + words[1]);
        const engine::Vec2 at = CanvasCentre(*o);
        if (cmd == "tap") return Tap(*o);
        if (cmd == "press") {
            backend_.PointerDown(at);
            backend_.Frame(step_);
            return true;
        }
        if (cmd == "release") {
            backend_.PointerUp(at);
            backend_.Frame(step_);
            return true;
        }
        double dx = 0, dy = 0;
        if (!number(2, dx) || !number(3, dy)) return Fail("drag needs PATH DX DY");
        // A drag moves in steps over a few frames, as a finger would.
        constexpr int kSteps = 6;
        backend_.PointerDown(at);
        backend_.Frame(step_);
        for (int i = 1; i <= kSteps; ++i) {
            backend_.PointerMove({at.x + static_cast<float>(dx) * i / kSteps, at.y + static_cast<float>(dy) * i / kSteps});
            backend_.Frame(step_);
        }
        backend_.PointerUp({at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)});
        backend_.Frame(step_);
        return true;
    }
    if (cmd == "tap-at") {
        double x = 0, y = 0;
        if (!number(1, x) || !number(2, y)) return Fail("tap-at needs X Y in canvas units");
        const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        backend_.PointerDown(at);
        backend_.Frame(step_);
        backend_.PointerUp(at);
        backend_.Frame(step_);
        return true;
    }
    if (cmd == "key") {
        if (!need(1)) return Fail("key needs a name");
        if (!backend_.Key(words[1])) return Fail("unknown key " + words[1]);
        backend_.Frame(step_);
        return true;
    }
    if (cmd == "call") {
        if (!need(2)) return Fail("call needs TYPE[#K] OPERATION [ARG]");
        engine::Component* c = FindComponent(words[1]);
        if (!c) return Fail("no live component " + words[1]);
        engine::Value arg;
        if (words.size() > 3) {
            double v = 0;
            const std::string& a = words[3];
            if (a == "true" || a == "false")
                arg = a == "true";
            else if (ParseNumber(a, v))
                arg = (a.find('.') == std::string::npos && a.find('e') == std::string::npos)
                          ? engine::Value(static_cast<int>(v))
                          : engine::Value(static_cast<float>(v));
            else
                arg = a;
        }
        if (!engine::meta::Invoke(*c, words[2], arg)) return Fail(words[1] + " has no operation " + words[2]);
        return true;
    }
    if (cmd == "get" || cmd == "set" || cmd == "expect") {
        if (!need(1)) return Fail(cmd + " needs TYPE[#K].FIELD");
        const auto dot = words[1].rfind('.');
        if (dot == std::string::npos) return Fail("expected TYPE[#K].FIELD, found " + words[1]);
        const std::string target = words[1].substr(0, dot), field = words[1].substr(dot + 1);
        engine::Component* c = FindComponent(target);
        if (!c) return Fail("no live component " + target);
        if (cmd == "set") {
            if (!need(2)) return Fail("set needs a value");
            if (!engine::meta::SetFieldJson(*c, field, words[2])) return Fail("cannot set " + words[1] + " to " + words[2]);
            return true;
        }
        std::string value;
        if (!engine::meta::GetFieldJson(*c, field, value)) return Fail(target + " has no field " + field);
        if (cmd == "get") {
            std::printf("%s = %s\n", words[1].c_str(), value.c_str());
            engine::log::Info("automation: {} = {}", words[1], value);
            return true;
        }
        if (!need(3)) return Fail("expect needs TYPE[#K].FIELD OP VALUE");
        bool ok = false;
        if (!CompareValues(value, words[2], words[3], ok)) return Fail("unknown comparison " + words[2]);
        if (!ok) return Fail("expected " + words[1] + " " + words[2] + " " + words[3] + ", actual " + value);
        return true;
    }
    if (cmd == "expect-text") {
        if (!need(2)) return Fail("expect-text needs PATH \"TEXT\"");
        engine::GameObject* o = FindObject(words[1]);
        if (!o) return Fail("no object at " + words[1]);
        std::string text;
        if (!backend_.TextOf(*o, text)) return Fail(words[1] + " shows no text");
        if (text != words[2]) return Fail("expected text \"" + words[2] + "\", actual \"" + text + "\"");
        return true;
    }
    if (cmd == "expect-active") {
        if (!need(2) || (words[2] != "true" && words[2] != "false")) return Fail("expect-active needs PATH true|false");
        engine::GameObject* o = FindObject(words[1]);
        const bool actual = o && o->activeInHierarchy();
        if (!o && words[2] == "true") return Fail("no object at " + words[1]);
        if (actual != (words[2] == "true"))
            return Fail("expected " + words[1] + " active " + words[2] + ", actual " + (actual ? "true" : "false"));
        return true;
    }
    if (cmd == "load") {
        if (!need(1)) return Fail("load needs a scene name");
        if (!world_.LoadSceneNow(words[1], engine::LoadMode::Single)) return Fail("scene " + words[1] + " did not load");
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(1)) return Fail("screenshot needs a file");
        if (!backend_.Screenshot(words[1])) return Fail("screenshot " + words[1] + " failed");
        return true;
    }
    if (cmd == "dump") {
        if (!need(1)) return Fail("dump needs a file");
        if (!Dump(words[1])) return Fail("dump " + words[1] + " failed");
        return true;
    }
    if (cmd == "network") {
        if (!need(1) || (words[1] != "on" && words[1] != "off")) return Fail("network needs on|off");
        backend_.SetNetwork(words[1] == "on");
        return true;
    }
    if (cmd == "push") {
        if (!need(2)) return Fail("push needs SENDER TEXT");
        std::string text = words[2];
        for (std::size_t i = 3; i < words.size(); ++i) text += " " + words[i];
        backend_.Push(words[1], text);
        return true;
    }
    if (cmd == "link") {
        if (!need(1)) return Fail("link needs a URL");
        backend_.Link(words[1]);
        return true;
    }
    if (cmd == "log") {
        std::string text;
        for (std::size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
        engine::log::Info("automation: {}", text);
        return true;
    }
    return Fail("unknown command " + cmd);
}

}  // namespace host
