#pragma once
// The automation driver: runs a script of one command a line against the live app, through
// the same paths a child's finger takes. Commands:
//   advance SECONDS | frames N
//   tap PATH | tap-at X Y | drag PATH DX DY | press PATH | release PATH | key NAME
//   call TYPE[#K] OPERATION [ARG] | get TYPE[#K].FIELD | set TYPE[#K].FIELD VALUE
//   expect TYPE[#K].FIELD OP VALUE   (OP: == != < <= > >=)
//   expect-text PATH "TEXT" | expect-active PATH true|false
//   load SCENE | screenshot FILE | dump FILE | network on|off | push SENDER TEXT | link URL | log TEXT
// Blank lines and lines starting with # are skipped. Paths are slash paths from a scene root,
// found in every loaded scene, inactive objects included. TYPE#K is the K-th live component
// of that registered type (K from 0), in scene order.
#include <string>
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
};

class AutomationDriver {
public:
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
    bool Tap(engine::GameObject& object);
    bool Dump(const std::string& path) const;

    engine::World& world_;
    DriverBackend& backend_;
    double step_;
    int failures_ = 0;
    std::string source_ = "script";
    int lineNumber_ = 0;
    std::string currentLine_;
};

// Splits a command line into words; "quoted text" is one word.
std::vector<std::string> SplitCommand(const std::string& line);
// Compares two values as numbers when both are numbers, otherwise as text.
bool CompareValues(const std::string& actual, const std::string& op, const std::string& expected, bool& ok);

}  // namespace host
