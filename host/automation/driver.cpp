/*
 * Runs a test script against the live app: each line is split into words, the first is looked up
 * in the command table and the matching member gets the rest. Commands find their object or
 * component in the live world, then act through the backend, the world or the engine's field
 * functions, and those that take time ask the backend for frames of step_ seconds. A failure goes
 * through Fail, which counts it and names the source, line number and line text held in members,
 * and the script goes on with its next line. A soak can run a second script from inside its own
 * command, so RunInner puts those members back afterwards.
 */
#include "host/automation/driver.hpp"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/codec.hpp"
#include "host/automation/state_hash.hpp"
#include "host/automation/live_counts.hpp"
#include "host/automation/soak.hpp"

namespace host {

using json = nlohmann::json;

// Reads the line one character at a time in two states, inside quotes or outside. A quote may open
// in the middle of a word, so ab"c d" gives the single word abc d. An unclosed quote takes the
// rest of the line as its word.
std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes just a quote or another backslash; before anything
            // else it stays as text. This lets a script pass a JSON string: "\"Hi\"" becomes the
            // word "Hi" with its quotes kept.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Marks a word as begun even if nothing follows, so "" counts as an empty argument.
            // Without it, expect-text with "" would be one argument short.
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            // Runs of blanks add no empty words, since a word is pushed only when one was begun.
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

// True when the whole text reads as one number. What strtod accepts passes, including "nan", "inf"
// and "1e3", so callers that need a range must check it themselves. out is written even when the
// result is false.
static bool ParseNumber(const std::string& s, double& out) {
    std::string t = s;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // strtod also stops at the terminator of an empty text, so emptiness needs its own test. For
    // "12px" it stops at the p and the text is no number.
    return !t.empty() && end && *end == '\0';
}

// Field values come as JSON, where a string has quotes, while the script's quotes are already gone
// after splitting. Taking them off here lets "Anna" from a field equal the word Anna.
static std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        // Parses without exceptions: text that merely looks quoted gives a discarded value, which
        // is no string, and is returned as it came.
        const json j = json::parse(s, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
    }
    return s;
}

// The return value tells whether op is known, and ok holds the outcome of the comparison. For an
// unknown op ok is left untouched.
bool CompareValues(const std::string& actual, const std::string& op, const std::string& expected, bool& ok) {
    double a = 0, e = 0;
    if (ParseNumber(actual, a) && ParseNumber(expected, e)) {
        // The tolerance grows with the expected value but never drops below 1e-4. For an expected
        // 200 it is 0.02, so 200.015 passes ==, and for 0.5 it is 0.0001. The strict < and > use
        // no tolerance.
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
    // Reached when either side is not a number. Order is then by characters, so "10" in quotes
    // comes before "9" in quotes.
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

// A frame step of zero, below zero or NaN falls back to a sixtieth of a second, so step_ can be
// divided by.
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

// The returned count is that of the driver's whole life, as failures_ is not reset between
// scripts.
int AutomationDriver::RunText(const std::string& text, const std::string& source) {
    source_ = source;
    lineNumber_ = 0;
    std::istringstream in(text);
    std::string line;
    // The stop request is tested before a line is read, so no further command starts once the app
    // was asked to end.
    while (!backend_.stopRequested() && std::getline(in, line)) {
        ++lineNumber_;
        // Scripts with Windows line ends would otherwise carry the carriage return into their last
        // word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The result is ignored on purpose of the loop: a failed line is counted in failures_ and
        // the next line still runs.
        RunLine(line);
    }
    return failures_;
}

// RunText overwrites the source, line number, line text and running command. They are copied first
// and put back after, so a later failure of the outer command names its own line and usage.
// failures_ is not put back, which is how inner failures add up.
void AutomationDriver::RunInner(const std::string& text, const std::string& source) {
    const std::string outerSource = source_, outerLine = currentLine_;
    const int outerNumber = lineNumber_;
    const Command* outerCommand = current_;
    RunText(text, source);
    source_ = outerSource;
    currentLine_ = outerLine;
    lineNumber_ = outerNumber;
    current_ = outerCommand;
}

// Returns false in every case, so a command can report and end in one statement, return Fail(...).
bool AutomationDriver::Fail(const std::string& message) {
    ++failures_;
    // The line is cut: a `set` may carry a value of any length.
    const std::string text = source_ + ":" + std::to_string(lineNumber_) + ": " +
                             engine::meta::Excerpt(currentLine_) + "\n  " + message;
    std::fprintf(stderr, "FAILED %s\n", text.c_str());
    engine::log::Error("automation: {}", text);
    return false;
}

// Drops one leading slash, then asks the loaded scenes in order. When two scenes hold the same
// path, the earlier scene's object is the one found.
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
        // The index is counted from 0 and is 0 without a #. Text after # that is no number also
        // reads as 0.
        index = std::atoi(typeAndIndex.c_str() + hash + 1);
    }
    const engine::meta::Type* type = engine::meta::Registry::Get().Find(typeName);
    if (!type) return nullptr;
    engine::Component* found = nullptr;
    int seen = 0;
    world_.ForEachObject(
        [&](engine::GameObject& o) {
            // The walk cannot be ended from inside the callback, so once there is a hit the
            // remaining objects are passed over.
            if (found) return;
            for (const auto& c : o.components()) {
                const engine::meta::Type* t = c->type();
                // IsA also accepts derived types, so these share one numbering with the base type.
                // seen grows only on a type match: for #2 the first two matches move it to 1 and
                // 2, and the third is taken.
                if (t && t->IsA(*type) && seen++ == index) {
                    found = c.get();
                    return;
                }
            }
        },
        true);
    return found;
}

// The rectangle is in the object's own space, so its middle is found there and then taken through
// the world matrix, which brings in the parents. A rectangle with x -50 and width 100 has its
// middle at local x 0.
engine::Vec2 AutomationDriver::CanvasCentre(engine::GameObject& object) const {
    const engine::Rect r = object.transform().rect();
    const engine::Vec3 c =
        object.transform().WorldMatrix().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {c.x, c.y};
}

void AutomationDriver::Press(engine::Vec2 at) {
    backend_.PointerDown(at);
    backend_.Frame(step_);
}

void AutomationDriver::Release(engine::Vec2 at) {
    backend_.PointerUp(at);
    backend_.Frame(step_);
}

// Both ends use the same point, so an object that moves during the press frame may no longer be
// under the finger at the release.
void AutomationDriver::PressAndRelease(engine::Vec2 at) {
    Press(at);
    Release(at);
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
        // Fields are written from the registered type's description, so an unregistered component
        // is listed without them.
        if (t) cj["fields"] = engine::meta::WriteRecordFields(*t, c.get(), ctx);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    json children = json::array();
    // Each child fills its slot in the array before the next slot is added, so the reference is
    // not used after the array may have grown.
    for (std::size_t i = 0; i < o.childCount(); ++i) DumpObject(*o.GetChild(i), ctx, children.emplace_back());
    node["children"] = std::move(children);
    out = std::move(node);
}

bool AutomationDriver::Dump(const std::string& path) const {
    json doc = json::array();
    for (const auto& scene : world_.scenes()) {
        if (!scene->isLoaded()) continue;
        engine::meta::SaveContext ctx;
        // Each scene gets its own context, and its roots are complete before the first object's
        // fields are written with it.
        for (const auto& r : scene->roots()) ctx.roots.push_back(r.get());
        json sj;
        sj["scene"] = scene->name();
        sj["objects"] = json::array();
        for (const auto& r : scene->roots()) DumpObject(*r, ctx, sj["objects"].emplace_back());
        doc.push_back(std::move(sj));
    }
    // Text set by a script may hold bytes that are not UTF-8; they must not end the dump.
    return engine::WriteFileAtomic(path, doc.dump(2, ' ', false, json::error_handler_t::replace));
}

// Counts the words of arguments that do not start with a bracket. In "TYPE[#K] OPERATION [ARG]"
// the words start at 0, 9 and 19, and only the last starts with one, so two are needed. An empty
// text needs none.
std::size_t AutomationDriver::Command::required() const {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < arguments.size()) {
        // For the last word find gives npos; the cut to the text's size puts i one past the end
        // and closes the loop.
        const std::size_t end = std::min(arguments.find(' ', i), arguments.size());
        if (arguments[i] != '[') ++count;
        i = end + 1;
    }
    return count;
}

std::string AutomationDriver::CommandUsage() {
    std::size_t width = 0;
    // The extra 1 is the space between name and arguments. As this is the widest head, the resize
    // below pads and never cuts.
    for (const Command& c : kCommands) width = std::max(width, c.name.size() + 1 + c.arguments.size());
    std::string text;
    for (const Command& c : kCommands) {
        std::string head = std::string(c.name) + " " + std::string(c.arguments);
        head.resize(width, ' ');
        text += "  " + head + "  " + std::string(c.usage) + "\n";
    }
    return text;
}

// Needs current_, which RunLine sets before it checks the argument count or runs the command.
bool AutomationDriver::FailUsage() {
    return Fail("usage: " + std::string(current_->name) + " " + std::string(current_->arguments));
}

bool AutomationDriver::RunLine(const std::string& line) {
    currentLine_ = line;
    const auto words = SplitCommand(line);
    // Leading blanks are dropped by the split, so an indented # line is skipped as well. A #
    // further along the line is plain text.
    if (words.empty() || words[0][0] == '#') return true;
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&](const Command& c) { return c.name == words[0]; });
    if (command == std::end(kCommands)) return Fail("unknown command " + words[0]);
    current_ = &*command;
    // args is a view into words and ends with this call, so a command must not keep it. Words
    // beyond the needed ones are not refused here.
    const Args args(words.data() + 1, words.size() - 1);
    if (args.size() < command->required()) return FailUsage();
    return (this->*command->run)(args);
}

engine::GameObject* AutomationDriver::ObjectArg(Args args) {
    engine::GameObject* o = FindObject(args[0]);
    if (!o) Fail("no object at " + args[0]);
    return o;
}

engine::Component* AutomationDriver::FieldArg(const std::string& word, std::string& target,
                                              std::string& field) {
    // Splits at the last dot, so a type name may hold dots itself: ui.Label#1.text gives
    // ui.Label#1 and text.
    const auto dot = word.rfind('.');
    if (dot == std::string::npos) {
        Fail("expected TYPE[#K].FIELD, found " + word);
        return nullptr;
    }
    target = word.substr(0, dot);
    field = word.substr(dot + 1);
    engine::Component* c = FindComponent(target);
    if (!c) Fail("no live component " + target);
    return c;
}

// One command runs at most a day of frames: a longer run is a typing slip, and "nan" or "1e30"
// would not even convert to a count.
constexpr double kMaxAdvanceSeconds = 24 * 60 * 60;
// This is 5184000 frames, a day at 60 a second, whatever step_ is.
constexpr double kMaxFrames = kMaxAdvanceSeconds * 60;

bool AutomationDriver::Advance(Args args) {
    double seconds = 0;
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative numbers.
    if (!ParseNumber(args[0], seconds) || !(seconds >= 0)) return FailUsage();
    if (seconds > kMaxAdvanceSeconds)
        return Fail("advance runs at most " + std::to_string(static_cast<long>(kMaxAdvanceSeconds)) + " seconds");
    // Rounds to the nearest frame, so a quotient just under a whole number loses none. At 60
    // frames a second 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is 0. A stop request ends the
    // run early without counting as a failure.
    for (long long i = std::llround(seconds / step_); i > 0 && !backend_.stopRequested(); --i) backend_.Frame(step_);
    return true;
}

bool AutomationDriver::Frames(Args args) {
    double frames = 0;
    if (!ParseNumber(args[0], frames) || !(frames >= 0)) return FailUsage();
    if (frames > kMaxFrames)
        return Fail("frames runs at most " + std::to_string(static_cast<long>(kMaxFrames)) + " frames");
    // A fraction is cut off: 2.9 runs 2 frames.
    for (long long i = static_cast<long long>(frames); i > 0 && !backend_.stopRequested(); --i)
        backend_.Frame(step_);
    return true;
}

bool AutomationDriver::TapCommand(Args args) {
    engine::GameObject* o = ObjectArg(args);
    if (!o) return false;
    PressAndRelease(CanvasCentre(*o));
    return true;
}

bool AutomationDriver::TapAt(Args args) {
    double x = 0, y = 0;
    if (!ParseNumber(args[0], x) || !ParseNumber(args[1], y)) return FailUsage();
    PressAndRelease({static_cast<float>(x), static_cast<float>(y)});
    return true;
}

bool AutomationDriver::Drag(Args args) {
    engine::GameObject* o = ObjectArg(args);
    if (!o) return false;
    double dx = 0, dy = 0;
    if (!ParseNumber(args[1], dx) || !ParseNumber(args[2], dy)) return FailUsage();
    // A drag moves in steps over a few frames, as a finger would.
    constexpr int kSteps = 6;
    // The start is taken once, after the numbers were checked. A bad number therefore leaves no
    // finger down, and an object that follows the finger does not bend the path.
    const engine::Vec2 at = CanvasCentre(*o);
    Press(at);
    // For a DX of 120 the moves land at 20, 40 and so on up to 120. With the press and the release
    // the whole drag takes 8 frames.
    for (int i = 1; i <= kSteps; ++i) {
        backend_.PointerMove(
            {at.x + static_cast<float>(dx) * i / kSteps, at.y + static_cast<float>(dy) * i / kSteps});
        backend_.Frame(step_);
    }
    Release({at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)});
    return true;
}

bool AutomationDriver::PressCommand(Args args) {
    engine::GameObject* o = ObjectArg(args);
    if (!o) return false;
    Press(CanvasCentre(*o));
    return true;
}

bool AutomationDriver::ReleaseCommand(Args args) {
    engine::GameObject* o = ObjectArg(args);
    if (!o) return false;
    // The centre is worked out anew, so the finger lifts where the object is now, which may differ
    // from where it was pressed.
    Release(CanvasCentre(*o));
    return true;
}

bool AutomationDriver::KeyCommand(Args args) {
    if (!backend_.Key(args[0])) return Fail("unknown key " + args[0]);
    backend_.Frame(step_);
    return true;
}

bool AutomationDriver::Call(Args args) {
    engine::Component* c = FindComponent(args[0]);
    if (!c) return Fail("no live component " + args[0]);
    // Without an argument in the script, this default value is what the operation is invoked with.
    engine::Value arg;
    if (args.size() > 2) {
        // The argument takes the type its text reads as, as a constant in scene data would.
        double v = 0;
        const std::string& a = args[2];
        if (a == "true" || a == "false") {
            arg = a == "true";
        } else if (ParseNumber(a, v) && a.find_first_of(".eE") == std::string::npos) {
            // An int constant; one that does not fit is refused, not wrapped.
            if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
                return Fail("the argument " + engine::meta::Excerpt(a) + " is out of range for an int");
            arg = static_cast<int>(v);
        } else if (ParseNumber(a, v)) {
            arg = static_cast<float>(v);
        } else {
            arg = a;
        }
    }
    if (!engine::meta::Invoke(*c, args[1], arg)) return Fail(args[0] + " has no operation " + args[1]);
    return true;
}

bool AutomationDriver::Get(Args args) {
    std::string target, field;
    engine::Component* c = FieldArg(args[0], target, field);
    if (!c) return false;
    const std::optional<std::string> read = engine::meta::GetFieldJson(*c, field);
    if (!read) return Fail(target + " has no field " + field);
    const std::string& value = *read;
    std::printf("%s = %s\n", args[0].c_str(), value.c_str());
    engine::log::Info("automation: {} = {}", args[0], value);
    return true;
}

bool AutomationDriver::Set(Args args) {
    std::string target, field;
    engine::Component* c = FieldArg(args[0], target, field);
    if (!c) return false;
    if (!engine::meta::SetFieldJson(*c, field, args[1]))
        return Fail("cannot set " + args[0] + " to " + engine::meta::Excerpt(args[1]));
    return true;
}

bool AutomationDriver::Expect(Args args) {
    std::string target, field;
    engine::Component* c = FieldArg(args[0], target, field);
    if (!c) return false;
    const std::optional<std::string> read = engine::meta::GetFieldJson(*c, field);
    if (!read) return Fail(target + " has no field " + field);
    const std::string& value = *read;
    bool ok = false;
    // A false return means the operator is unknown, which is reported apart from a comparison that
    // did not hold.
    if (!CompareValues(value, args[1], args[2], ok)) return Fail("unknown comparison " + args[1]);
    if (!ok) return Fail("expected " + args[0] + " " + args[1] + " " + args[2] + ", actual " + value);
    return true;
}

bool AutomationDriver::ExpectText(Args args) {
    engine::GameObject* o = ObjectArg(args);
    if (!o) return false;
    std::string text;
    if (!backend_.TextOf(*o, text)) return Fail(args[0] + " shows no text");
    // The text must match to the character. A text with spaces has to be quoted in the script, or
    // just its first word is compared.
    if (text != args[1]) return Fail("expected text \"" + args[1] + "\", actual \"" + text + "\"");
    return true;
}

bool AutomationDriver::ExpectActive(Args args) {
    if (args[1] != "true" && args[1] != "false") return FailUsage();
    const bool expected = args[1] == "true";
    // A missing object reads as inactive.
    engine::GameObject* o = FindObject(args[0]);
    // Gives a missing object its own message instead of a plain "actual false".
    if (!o && expected) return Fail("no object at " + args[0]);
    const bool actual = o && o->activeInHierarchy();
    if (actual != expected)
        return Fail("expected " + args[0] + " active " + args[1] + ", actual " + (actual ? "true" : "false"));
    return true;
}

bool AutomationDriver::Load(Args args) {
    if (!world_.LoadSceneNow(args[0], engine::LoadMode::Single))
        return Fail("scene " + args[0] + " did not load");
    return true;
}

bool AutomationDriver::ScreenshotCommand(Args args) {
    if (!backend_.Screenshot(args[0])) return Fail("screenshot " + args[0] + " failed");
    return true;
}

bool AutomationDriver::DumpCommand(Args args) {
    if (!Dump(args[0])) return Fail("dump " + args[0] + " failed");
    return true;
}

bool AutomationDriver::DrawListCommand(Args args) {
    if (!backend_.DrawList(args[0])) return Fail("draw-list " + args[0] + " failed");
    return true;
}

bool AutomationDriver::Network(Args args) {
    if (args[0] != "on" && args[0] != "off") return FailUsage();
    backend_.SetNetwork(args[0] == "on");
    return true;
}

// The rest of the line, one space between words.
static std::string Joined(AutomationDriver::Args words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 ? " " : "") + words[i];
    return text;
}

bool AutomationDriver::PushCommand(Args args) {
    // Joining puts single spaces between the words, so a message that needs wider gaps has to be
    // quoted. The table asks for two words, so there is always a sender.
    backend_.Push(args[0], Joined(args.subspan(1)));
    return true;
}

bool AutomationDriver::LinkCommand(Args args) {
    backend_.Link(args[0]);
    return true;
}

bool AutomationDriver::BackgroundCommand(Args) {
    // No frame runs here; the script advances the clock itself to see the effect over time.
    world_.device().SetInBackground(true);
    return true;
}

bool AutomationDriver::ForegroundCommand(Args) {
    world_.device().SetInBackground(false);
    return true;
}

// Takes the scenes' state as text before and after the run and compares the two. With no scene
// named, the empty name is passed on for the loaded scenes.
bool AutomationDriver::ExpectStill(Args args) {
    const std::string scene = args.size() > 1 ? args[1] : std::string();
    if (!scene.empty() && !world_.GetScene(scene)) return Fail("no loaded scene " + scene);
    const std::string before = ScenesText(world_, scene);
    // Advance has already reported its failure, and as current_ is still this command, a bad
    // number shows this command's usage.
    if (!Advance(args.first(1))) return false;
    const std::string after = ScenesText(world_, scene);
    if (before == after) return true;
    // The first line that differs names the object or component that moved.
    std::istringstream a(before), b(after);
    std::string was, is;
    while (std::getline(a, was) && std::getline(b, is) && was == is) {}
    // A component's line can be long: show its start and the part around the first change.
    std::size_t at = 0;
    while (at < was.size() && at < is.size() && was[at] == is[at]) ++at;
    // Starts 40 characters before the change: at 300 gives 260. at stops within both lines, so
    // from never lies past the end of either.
    const std::size_t from = at > 40 ? at - 40 : 0;
    // Shows the line's start, up to its first brace or 60 characters, then 100 characters near the
    // change. The dots stand for a skipped middle and are left out when the change lies close to
    // the start.
    auto around = [&](const std::string& line) {
        const std::string head = line.substr(0, std::min<std::size_t>(line.find('{'), 60));
        return head + (from > head.size() ? " ..." + line.substr(from, 100) : line.substr(head.size(), 100));
    };
    return Fail("moved while it should stay still:\n    before " + around(was) + "\n    after  " + around(is));
}

bool AutomationDriver::LogCommand(Args args) {
    engine::log::Info("automation: {}", Joined(args));
    return true;
}

bool AutomationDriver::HashCommand(Args args) {
    const std::string state = StateText(world_);
    const std::string text = fmt::format("{:016x}", HashText(state));
    std::printf("hash = %s\n", text.c_str());
    engine::log::Info("automation: hash = {}", text);
    // The file gets the exact text that was hashed, so when two runs print different hashes their
    // files show where they part.
    if (!args.empty() && !engine::WriteFileAtomic(args[0], state)) return Fail("cannot write " + args[0]);
    return true;
}

bool AutomationDriver::CountsCommand(Args) {
    const std::string counts = FormatCounts(CountLive(world_));
    std::printf("counts %s\n", counts.c_str());
    engine::log::Info("automation: counts {}", counts);
    return true;
}

// The loaded scenes joined by '+', in load order.
static std::string LoadedScenes(const engine::World& world) {
    std::string names;
    for (const auto& scene : world.scenes())
        if (scene->isLoaded() && !scene->name().empty()) names += (names.empty() ? "" : "+") + scene->name();
    // A dash keeps the scenes= part of the report filled when no named scene is loaded.
    return names.empty() ? "-" : names;
}

bool AutomationDriver::SoakCommand(Args args) {
    // A way in that soaks again would never end.
    if (soaking_) return Fail("soak inside a soak's way in");
    double seconds = 0;
    // The negated > refuses zero and NaN, and the upper bound also catches infinity.
    if (!ParseNumber(args[0], seconds) || !(seconds > 0) || seconds > 1e7) return FailUsage();
    // Without a seed (or with "-" before a way in) the world's generator deals one, so a run
    // with --seed still repeats.
    std::uint64_t seed = 0;
    if (args.size() > 1 && args[1] != "-") {
        const std::string& word = args[1];
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seed);
        // The whole word must be read: 12x stops early, a minus sign is not accepted for an
        // unsigned number, and a value beyond 64 bits gives an error.
        if (word.empty() || error != std::errc() || end != word.data() + word.size()) return FailUsage();
    } else {
        seed = world_.random().NextU64();
    }
    std::optional<std::string> wayIn;
    if (args.size() > 2) {
        // Read before the soak starts, so a missing file fails the command before any random input
        // is made.
        wayIn = engine::ReadFile(args[2], 1u << 20);
        if (!wayIn) return Fail("cannot read the way in " + args[2]);
    }
    engine::log::Info("automation: soak for {} s with seed {}", seconds, seed);
    // The seed is printed even when it was dealt here, so the same soak can be asked for again by
    // number.
    std::printf("soak seed=%llu seconds=%g\n", static_cast<unsigned long long>(seed), seconds);
    Soak soak(world_, backend_, step_, seed);
    // The lambda refers to locals and to args, which live until this command returns, and so past
    // soak.Run.
    if (wayIn) soak.wayIn = [&] { RunInner(*wayIn, args[2]); };
    // The way in runs through RunLine and could reach this command again; the flag is what makes
    // the check at the top refuse it.
    soaking_ = true;
    soak.Run(seconds, [&](long long second, const LiveCounts& counts) {
        std::printf("soak t=%lld %s scenes=%s\n", second, FormatCounts(counts).c_str(), LoadedScenes(world_).c_str());
    });
    soaking_ = false;
    std::string done;
    for (std::size_t i = 0; i < Soak::kActionCount; ++i)
        done += " " + std::string(Soak::NameOf(static_cast<Soak::Action>(i))) + "=" +
                std::to_string(soak.actionsDone()[i]);
    std::printf("soak actions%s ways-in=%lld\nsoak highs %s\n", done.c_str(), soak.entries(),
                FormatCounts(soak.highs()).c_str());
    // Pushes the report out before Fail may write to stderr, so the two appear in order.
    std::fflush(stdout);
    engine::log::Info("automation: soak done; highs {}", FormatCounts(soak.highs()));
    // A fault counts as one failure of the soak line, on top of those the way in's own lines have
    // added.
    if (const auto& fault = soak.fault()) {
        engine::log::Error("automation: soak fault: {}", *fault);
        return Fail(fmt::format("soak seed {}: {}\nthe last actions:\n{}", seed, *fault, soak.lastActions()));
    }
    return true;
}

}  // namespace host
