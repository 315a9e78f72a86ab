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
class ValueCodec;
struct Type;

// Where a field's value lives in an instance and how it is read and written (TypeBuilder makes
// these; see codec.hpp).
class FieldAccess {
public:
    explicit FieldAccess(const ValueCodec& codec) : codec_(codec) {}
    virtual ~FieldAccess() = default;
    virtual void Read(void* instance, const nlohmann::json& value, LoadContext& ctx) const = 0;
    virtual void Write(const void* instance, const SaveContext& ctx, nlohmann::json& out) const = 0;
    const ValueCodec& codec() const { return codec_; }

protected:
    const ValueCodec& codec_;
};

// The values a numeric field can soundly take, both ends included.
struct NumberRange {
    double min = 0;
    double max = 0;
};

// `instance` is an object of the type that declared the field, passed as Type describes.
struct FieldInfo {
    std::string name;
    std::string typeName;
    const Type* owner = nullptr;
    std::unique_ptr<const FieldAccess> access;
    // Settings assets refuse a number outside it and keep the field's default.
    std::optional<NumberRange> range;

    void Read(void* instance, const nlohmann::json& value, LoadContext& ctx) const;
    nlohmann::json Write(const void* instance, const SaveContext& ctx) const;
};

// Calls an operation on an instance (TypeBuilder makes these; see codec.hpp).
class OperationCall {
public:
    virtual ~OperationCall() = default;
    virtual void Invoke(void* instance, const Value& argument) const = 0;
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    std::string argumentType;  // empty without an argument
    std::unique_ptr<const OperationCall> call;

    // `instance` as for fields.
    void Invoke(void* instance, const Value& argument) const { call->Invoke(instance, argument); }
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

// A record made by its registered type, and freed by it.
struct RecordDeleter {
    void (*destroy)(void*) = nullptr;
    void operator()(void* record) const { destroy(record); }
};
using RecordPtr = std::unique_ptr<void, RecordDeleter>;

// Instances travel through fields and operations as untyped pointers: a component as its
// Component part (whatever bases come before it, every type of its chain agrees on that
// pointer), a record as a pointer to the record's own type.
struct Type {
    std::string name;
    std::type_index cppType = typeid(void);
    const Type* base = nullptr;
    bool isComponent = false;
    // Makes a new instance; null for abstract types and records.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    // Makes a record (settings assets, nested records); null for components and abstract types.
    RecordPtr (*createRecord)() = nullptr;
    // A record's pointer as its base's; null where the two agree (components, no base).
    const void* (*toBase)(const void*) = nullptr;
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
    // An instance of this type as one of `ancestor`, a type of its base chain.
    const void* Upcast(const void* instance, const Type& ancestor) const;
    void* Upcast(void* instance, const Type& ancestor) const;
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
// Nothing when the component has no such field.
std::optional<std::string> GetFieldJson(const Component& component, const std::string& field);
bool SetFieldJson(Component& component, const std::string& field, const std::string& json);

}  // namespace engine::meta
