/*
 * Holds the non-template half of TypeBuilder, which appends finished entries to a Type.
 */
#include "engine/meta/codec.hpp"

namespace engine::meta {

void detail::AddField(Type& type, const char* name, std::unique_ptr<const FieldAccess> access) {
    FieldInfo f;
    f.name = name;
    // The codec's name must be taken before access is moved into the entry below.
    f.typeName = access->codec().Name();
    f.owner = &type;
    f.access = std::move(access);
    type.fields.push_back(std::move(f));
}

void detail::AddOperation(Type& type, const char* name, const char* argumentType,
                          std::unique_ptr<const OperationCall> call) {
    OperationInfo op;
    op.name = name;
    // FindOperation uses the arity to tell apart two operations of one name.
    op.arity = argumentType ? 1 : 0;
    op.argumentType = argumentType ? argumentType : "";
    op.call = std::move(call);
    type.operations.push_back(std::move(op));
}

void detail::AddRoutine(Type& type, const char* name, std::function<engine::Routine(Component&)> make) {
    RoutineInfo r;
    r.name = name;
    r.make = std::move(make);
    type.routines.push_back(std::move(r));
}

void RegisterCoreTypes() {
    // Component has to be registered before types that name it as their base.
    Register<Component>("Component").Op("SetEnabled", &Component::SetEnabled);
}

}  // namespace engine::meta
