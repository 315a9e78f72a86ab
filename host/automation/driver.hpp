#pragma once
// The automation driver: runs a script of one command a line against the live app, through
// the same paths a child's finger takes. The commands are the table `AutomationDriver::kCommands`
// at the end of this file; `zumbalo --help` prints the same usage lines.
// Blank lines and lines starting with # are skipped. Words are separated by spaces; "quoted
// text" is one word. Paths are slash paths from a scene root, found in every loaded scene,
// inactive objects included. TYPE#K is the K-th live component of that registered type (K from
// 0), in scene order. A command with too few arguments fails with its usage line.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class World;
class GameObject;
class Component;
}  // namespace engine

namespace host {

// What the driver needs from the running app beyond the world itself.
class DriverBackend {
public:
    virtual ~DriverBackend() = default;
    // Runs one frame of the given length on the stepped clock.
    virtual void Frame(double seconds) = 0;
    virtual void PointerDown(engine::Vec2 canvas) = 0;
    virtual void PointerMove(engine::Vec2 canvas) = 0;
    virtual void PointerUp(engine::Vec2 canvas) = 0;
    virtual bool Key(const std::string& name) = 0;
    virtual bool Screenshot(const std::string& path) = 0;
    // The text an object shows, false when it has no text widget.
    virtual bool TextOf(engine::GameObject& object, std::string& out) = 0;
    virtual void SetNetwork(bool reachable) = 0;
    virtual void Push(const std::string& sender, const std::string& text) = 0;
    virtual void Link(const std::string& url) = 0;
    // Draws a frame and saves its renderer calls and textures into the folder.
    virtual bool DrawList(const std::string& folder) = 0;
    // The app was asked to end (a termination signal): the script stops at the next frame.
    virtual bool stopRequested() const { return false; }
};

class AutomationDriver {
public:
    // The words after the command's name.
    using Args = std::span<const std::string>;

    struct Command {
        std::string_view name;
        // One word per argument; [WORD] is optional, WORD... takes the rest of the line.
        std::string_view arguments;
        std::string_view usage;
        bool (AutomationDriver::*run)(Args args);

        // How many words the arguments need at least.
        std::size_t required() const;
    };
    static const Command kCommands[];

    // One line per command: name, arguments and what it does.
    static std::string CommandUsage();

    AutomationDriver(engine::World& world, DriverBackend& backend, double frameStep);

    // Runs every line; returns the number of failed lines (0 is success).
    int RunFile(const std::string& path);
    int RunText(const std::string& text, const std::string& source = "script");
    // One command; false when it failed (the reason is printed and logged).
    bool RunLine(const std::string& line);

    int failures() const { return failures_; }

    // Exposed for tests.
    engine::Component* FindComponent(const std::string& typeAndIndex) const;
    engine::GameObject* FindObject(const std::string& path) const;
    // Centre of the object's rectangle in canvas coordinates.
    engine::Vec2 CanvasCentre(engine::GameObject& object) const;

private:
    bool Fail(const std::string& message);
    // Fails with the running command's usage line.
    bool FailUsage();
    // A finger down, then up, each followed by one frame.
    void Press(engine::Vec2 at);
    void Release(engine::Vec2 at);
    void PressAndRelease(engine::Vec2 at);
    // The object at args[0], or nothing after a failure was reported.
    engine::GameObject* ObjectArg(Args args);
    // Splits TYPE[#K].FIELD; nothing after a failure was reported.
    engine::Component* FieldArg(const std::string& word, std::string& target, std::string& field);
    bool Dump(const std::string& path) const;
    // Runs a script from inside a command; its failures count and name its own lines.
    void RunInner(const std::string& text, const std::string& source);

    bool Advance(Args args);
    bool Frames(Args args);
    bool TapCommand(Args args);
    bool TapAt(Args args);
    bool Drag(Args args);
    bool PressCommand(Args args);
    bool ReleaseCommand(Args args);
    bool KeyCommand(Args args);
    bool Call(Args args);
    bool Get(Args args);
    bool Set(Args args);
    bool Expect(Args args);
    bool ExpectText(Args args);
    bool ExpectActive(Args args);
    bool Load(Args args);
    bool ScreenshotCommand(Args args);
    bool DumpCommand(Args args);
    bool DrawListCommand(Args args);
    bool Network(Args args);
    bool PushCommand(Args args);
    bool LinkCommand(Args args);
    bool BackgroundCommand(Args args);
    bool ExpectStill(Args args);
    bool ForegroundCommand(Args args);
    bool LogCommand(Args args);
    bool HashCommand(Args args);
    bool CountsCommand(Args args);
    bool SoakCommand(Args args);

    engine::World& world_;
    DriverBackend& backend_;
    double step_;
    int failures_ = 0;
    std::string source_ = "script";
    int lineNumber_ = 0;
    std::string currentLine_;
    const Command* current_ = nullptr;
    bool soaking_ = false;
};

// Every command a script may use.
inline const AutomationDriver::Command AutomationDriver::kCommands[] = {
    {"advance", "SECONDS", "run the loop for SECONDS on the stepped clock", &AutomationDriver::Advance},
    {"frames", "N", "run N frames on the stepped clock", &AutomationDriver::Frames},
    {"tap", "PATH", "press and release the centre of an object", &AutomationDriver::TapCommand},
    {"tap-at", "X Y", "press and release a canvas point", &AutomationDriver::TapAt},
    {"drag", "PATH DX DY", "press an object, move by DX DY over a few frames, release",
     &AutomationDriver::Drag},
    {"press", "PATH", "put a finger down on an object and keep it there", &AutomationDriver::PressCommand},
    {"release", "PATH", "lift the finger over an object", &AutomationDriver::ReleaseCommand},
    {"key", "NAME", "press a key (escape is the back key)", &AutomationDriver::KeyCommand},
    {"call", "TYPE[#K] OPERATION [ARG]", "invoke an operation by name, as a bound event would",
     &AutomationDriver::Call},
    {"get", "TYPE[#K].FIELD", "print a field's value", &AutomationDriver::Get},
    {"set", "TYPE[#K].FIELD VALUE", "write a field (VALUE as JSON)", &AutomationDriver::Set},
    {"expect", "TYPE[#K].FIELD OP VALUE", "fail unless the field compares so (OP: == != < <= > >=)",
     &AutomationDriver::Expect},
    {"expect-text", "PATH \"TEXT\"", "fail unless the object shows exactly TEXT",
     &AutomationDriver::ExpectText},
    {"expect-active", "PATH true|false", "fail unless the object is active in the hierarchy or not",
     &AutomationDriver::ExpectActive},
    {"load", "SCENE", "load a scene in place of the loaded ones", &AutomationDriver::Load},
    {"screenshot", "FILE", "save the frame as a PNG", &AutomationDriver::ScreenshotCommand},
    {"dump", "FILE", "save the live scene tree with every component's fields as JSON",
     &AutomationDriver::DumpCommand},
    {"draw-list", "DIR", "save the frame's renderer calls and their textures, for a program that replays them",
     &AutomationDriver::DrawListCommand},
    {"network", "on|off", "make the network reachable or not", &AutomationDriver::Network},
    {"push", "SENDER TEXT...", "deliver a push message", &AutomationDriver::PushCommand},
    {"link", "URL", "open an incoming dynamic link", &AutomationDriver::LinkCommand},
    {"background", "", "send the app to the background, as a phone's home key does",
     &AutomationDriver::BackgroundCommand},
    {"foreground", "", "bring the app back in front; it stays paused until a tap",
     &AutomationDriver::ForegroundCommand},
    {"expect-still", "SECONDS [SCENE]",
     "run SECONDS on the stepped clock; fail if an object or field of the loaded scenes (or SCENE) changed",
     &AutomationDriver::ExpectStill},
    {"log", "[TEXT...]", "write TEXT to the app log", &AutomationDriver::LogCommand},
    {"hash", "[FILE]", "print one hash of the whole live state; FILE gets the state it covers",
     &AutomationDriver::HashCommand},
    {"counts", "", "print the live objects, components, routines, tweens and threads",
     &AutomationDriver::CountsCommand},
    {"soak", "SECONDS [SEED] [WAY-IN]", "play random child-like input, back by the script WAY-IN; counts each second; fails on a stuck screen, a tap on something unseen or a saved count that went down",
     &AutomationDriver::SoakCommand},
};

// Splits a command line into words; "quoted text" is one word.
std::vector<std::string> SplitCommand(const std::string& line);
// Compares two values as numbers when both are numbers, otherwise as text.
bool CompareValues(const std::string& actual, const std::string& op, const std::string& expected, bool& ok);

}  // namespace host
