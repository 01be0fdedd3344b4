/*
 * Counts references and runs the checked path of a member call: Invoke holds the object and passes
 * on to InvokeHeld, which sends whatever it can't call directly to InvokeChecked.
 */
#include "enable/automation/dispatch.h"

namespace enable {

namespace detail {

void Retain(Dispatch* object) noexcept {
    object->AddReference();
}

void Release(Dispatch* object) noexcept {
    object->ReleaseReference();
}

}  // namespace detail

Status Dispatch::Invoke(MemberId id, InvokeKind kind, std::span<Variant> arguments,
                        Variant& result) {
    // Released only after InvokeHeld has returned, so a member that drops the last other reference
    // doesn't delete the object while its own code runs.
    const ObjectRef keepAlive(this);
    return InvokeHeld(id, kind, arguments, result);
}

Status Dispatch::InvokeChecked(const MemberInfo* member, InvokeKind kind,
                               std::span<Variant> arguments, Variant& result) {
    result = Variant();
    if (!member) return ErrorCode::MemberNotSupported;
    const bool write = kind != InvokeKind::Get;
    const MemberCall call = write ? member->write : member->read;
    if (!call) return ErrorCode::MemberNotSupported;
    if (write) {
        if (arguments.size() != 1) return ErrorCode::WrongArgumentCount;
        if (kind == InvokeKind::PutRef && !arguments[0].Deref().IsObject())
            return ErrorCode::TypeMismatch;
    } else {
        const std::vector<ParameterInfo>& parameters = member->parameters;
        if (arguments.size() > parameters.size()) return ErrorCode::WrongArgumentCount;
        // Walks the parameters, not the arguments, to catch trailing ones left out: with two
        // required and one given, i = 1 fails with ArgumentNotOptional.
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const bool given = i < arguments.size() && !arguments[i].Deref().IsMissing();
            if (!given && !parameters[i].optional) return ErrorCode::ArgumentNotOptional;
        }
    }
    return call(*this, arguments, result);
}

}  // namespace enable
