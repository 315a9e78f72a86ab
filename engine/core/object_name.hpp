/*
 * Wraps a string so that changes after construction pass through the private Assign, which has the
 * owner at hand. The assignment and append operators build the complete new text and hand it over.
 * The remaining members only read the text, and the joining operators return plain strings that
 * belong to no object. A formatter at the end lets fmt print a name directly.
 */
#pragma once
// The name of a scene object. It reads as a std::string; assigning to it tells the object,
// whose parent finds its children by name through an index that must follow renames.
#include <fmt/format.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Declared only, because a pointer and a reference are all this header needs of it.
class GameObject;

// Gives out no way to write to the text: characters come back as copies and iterators are const. A
// new member that returned a mutable reference would let a rename bypass Assign.
class ObjectName {
public:
    // Sets the first name directly, without Assign. The owner is kept as a raw pointer, so it has
    // to live as long as the name is assigned to.
    ObjectName(GameObject& owner, std::string value) : owner_(&owner), value_(std::move(value)) {}
    // A copy is a plain name that belongs to no object.
    ObjectName(const ObjectName& other) : value_(other.value_) {}
    // Takes only the text of the other name; its owner is not passed on.
    ObjectName& operator=(const ObjectName& other) { return Assign(other.value_); }
    ObjectName& operator=(std::string value) { return Assign(std::move(value)); }
    // value must not be null, since a std::string cannot be built from a null pointer.
    ObjectName& operator=(const char* value) { return Assign(std::string(value)); }
    ObjectName& operator=(std::string_view value) { return Assign(std::string(value)); }
    // The new text is built apart, so value_ still holds the old name when Assign starts.
    ObjectName& operator+=(std::string_view more) { return Assign(value_ + std::string(more)); }
    ObjectName& operator+=(char more) { return Assign(value_ + more); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }  // NOLINT: reads as its string
    // The view points into value_, so one kept across a rename may refer to freed text.
    operator std::string_view() const { return value_; }    // NOLINT

    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    std::size_t length() const { return value_.length(); }
    const char* c_str() const { return value_.c_str(); }
    const char* data() const { return value_.data(); }
    // i may be at most size(); at size() it reads the closing zero character.
    char operator[](std::size_t i) const { return value_[i]; }
    // The name must not be empty here, nor for back().
    char front() const { return value_.front(); }
    char back() const { return value_.back(); }
    auto begin() const { return value_.begin(); }
    auto end() const { return value_.end(); }
    template <typename... Args>
    std::size_t find(Args&&... args) const {
        return value_.find(std::forward<Args>(args)...);
    }
    template <typename... Args>
    std::size_t rfind(Args&&... args) const {
        return value_.rfind(std::forward<Args>(args)...);
    }
    std::string substr(std::size_t pos = 0, std::size_t count = std::string::npos) const {
        // Throws std::out_of_range when pos is past the end; a count that is too large is cut to
        // what is left.
        return value_.substr(pos, count);
    }
    bool starts_with(std::string_view prefix) const { return value_.starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return value_.ends_with(suffix); }

    // Owners are not compared: two objects with the same name have equal names.
    friend bool operator==(const ObjectName& a, const ObjectName& b) { return a.value_ == b.value_; }
    friend bool operator==(const ObjectName& a, std::string_view b) { return a.value_ == b; }
    friend std::string operator+(const ObjectName& a, std::string_view b) { return a.value_ + std::string(b); }
    friend std::string operator+(std::string_view a, const ObjectName& b) { return std::string(a) + b.value_; }
    friend std::string operator+(const ObjectName& a, char b) { return a.value_ + b; }
    friend std::string operator+(char a, const ObjectName& b) { return a + b.value_; }
    friend std::string operator+(const ObjectName& a, const ObjectName& b) { return a.value_ + b.value_; }
    // Only declared, since <iosfwd> does not define the stream it would write to.
    friend std::ostream& operator<<(std::ostream& out, const ObjectName& name);

private:
    ObjectName& Assign(std::string value);

    // Not owned. The copy constructor leaves it null.
    GameObject* owner_ = nullptr;
    std::string value_;
};

}  // namespace engine

// Inherits the parsing of string_view, so the usual text specifiers work: "{:>10}" puts seven
// spaces before "Cat".
template <>
struct fmt::formatter<engine::ObjectName> : fmt::formatter<std::string_view> {
    template <typename Context>
    auto format(const engine::ObjectName& name, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(name.str()), ctx);
    }
};
