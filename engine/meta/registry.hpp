#pragma once
// The reflection registry: every component type and record registers its name, its fields
// (read and written from scene data), its public operations (no argument or one) and its
// named routines, under the names the scene data uses.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class Component;
class GameObject;
}

namespace engine::meta {

class LoadContext;
class SaveContext;

// The values a numeric field can soundly take, both ends included.
struct NumberRange {
    double min = 0;
    double max = 0;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<nlohmann::json(const void* instance, const SaveContext& ctx)> write;
    // Settings assets refuse a number outside it and keep the field's default.
    std::optional<NumberRange> range;
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    std::string argumentType;  // empty without an argument
    std::function<void(void* instance, const Value& argument)> invoke;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct Type {
    std::string name;
    std::type_index cppType = typeid(void);
    const Type* base = nullptr;
    bool isComponent = false;
    // Makes a new instance; null for abstract types and records.
    std::function<std::unique_ptr<Component>()> createComponent;
    // Records (settings assets, nested records) are made and freed through these.
    std::function<void*()> createRecord;
    std::function<void(void*)> destroyRecord;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;

    bool IsA(const Type& other) const;
    bool IsA(const std::string& typeName) const;
    // These search the base chain too.
    const FieldInfo* FindField(const std::string& fieldName) const;
    const OperationInfo* FindOperation(const std::string& opName, int arity = -1) const;
    const RoutineInfo* FindRoutine(const std::string& routineName) const;
    // Fields of the whole chain, base first.
    std::vector<const FieldInfo*> AllFields() const;
};

class Registry {
public:
    static Registry& Get();
    Type& Add(const std::string& name, std::type_index cppType);
    const Type* Find(const std::string& name) const;
    const Type* Find(std::type_index cppType) const;
    const std::vector<std::unique_ptr<Type>>& types() const { return types_; }

private:
    std::vector<std::unique_ptr<Type>> types_;
    std::unordered_map<std::string, Type*> byName_;
    std::unordered_map<std::type_index, Type*> byCpp_;
};

// Invokes a registered operation on a component; false (with a log line) when there is none.
bool Invoke(Component& component, const std::string& operation, const Value& argument = {});
// Invokes the operation on every component of the object that has it.
int SendMessage(GameObject& object, const std::string& operation, const Value& argument = {});
// Reads or writes a field of a component as JSON text (the automation driver's get and set).
bool GetFieldJson(const Component& component, const std::string& field, std::string& out);
bool SetFieldJson(Component& component, const std::string& field, const std::string& json);

}  // namespace engine::meta
