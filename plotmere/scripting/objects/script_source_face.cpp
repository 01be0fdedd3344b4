/*
 * Shows scripts a source through its default field, with other fields to be had by name. Of and
 * SourceOf lead from a source to its face and back, and GetField passes on to ScriptFieldFace, so
 * a field reached this way is the same object as one a script got elsewhere.
 */
#include "plotmere/scripting/objects/script_source_face.h"

#include <memory>

#include "enable/automation/class_builder.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/studies/sources/script_source.h"

const enable::ClassInfo& ScriptSourceFace::AutomationClass() {
    using S = ScriptSourceFace;
    static const enable::ClassInfo info =
        enable::ClassBuilder<S>("ScriptSource", "IScriptSource")
            .Method<&S::GetValue>("GetValue", {"Offset"}, "GetValue(Offset)")
            .Method<&S::GetField>("GetField", {"Name"}, "GetField(Name)")
            .Method<&S::GetValidValue>("GetValidValue", {"Offset"}, "GetValidValue(Offset)")
            .ReadOnlyProperty<&S::Value>("Value", "the last valid value")
            .Method<&S::GetInputField>("GetInputField", {"Name"}, "GetInputField(Name)")
            .DetachedNumber(kNoValue)
            .Build();
    return info;
}

ScriptSourceFace::ScriptSourceFace(CScriptSource& source) : m_source(source) {}

enable::ObjectRef ScriptSourceFace::Of(CScriptSource& source) {
    // Null here means no face yet, or one of another class; the new face then goes to the source,
    // which keeps it for later calls.
    auto* face = dynamic_cast<ScriptSourceFace*>(source.GetFace());
    if (!face) {
        std::unique_ptr<ScriptSourceFace> made(new ScriptSourceFace(source));
        face = made.get();
        source.SetFace(std::move(made));
    }
    return face->m_face.Get();
}

CScriptSource* ScriptSourceFace::SourceOf(const enable::Variant& value) {
    const ScriptSourceFace* face = enable::AutomationCast<ScriptSourceFace>(value);
    return face ? &face->m_source : nullptr;
}

CScriptSource* ScriptSourceFace::SourceOf(enable::Dispatch* object) {
    const ScriptSourceFace* face = enable::AutomationCast<ScriptSourceFace>(object);
    return face ? &face->m_source : nullptr;
}

double ScriptSourceFace::GetValue(std::int32_t offset) const {
    // Looked up on every call instead of kept, so the face follows whatever the source now names
    // as its default. A source without one reads as kNoValue.
    const CScriptField* field = m_source.GetDefaultScriptField();
    return field ? field->GetValue(offset) : kNoValue;
}

double ScriptSourceFace::GetValidValue(std::int32_t offset) const {
    const CScriptField* field = m_source.GetDefaultScriptField();
    return field ? field->GetValidValue(offset) : kNoValue;
}

double ScriptSourceFace::Value() const {
    const CScriptField* field = m_source.GetDefaultScriptField();
    return field ? field->GetLastValue() : kNoValue;
}

enable::ObjectRef ScriptSourceFace::GetField(const enable::Variant& name) const {
    // A script may pass a variable by reference, so the value behind it is what gets tested.
    const enable::Variant& value = name.Deref();
    CScriptField* field = nullptr;
    if (value.IsString()) field = m_source.FindScriptField(value.AsString());
    // Reached by a missing name, a number or an unknown text alike: with a field "High", asking
    // for "high" gives the default field, not an error.
    if (!field) field = m_source.GetDefaultScriptField();
    // The empty reference, for a source with no field to give, is what a script sees as Nothing.
    return field ? ScriptFieldFace::Of(*field) : enable::ObjectRef();
}
