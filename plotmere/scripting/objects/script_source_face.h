#pragma once

#include <cstdint>

#include "enable/automation/face.h"
#include "enable/values/variant.h"
#include "plotmere/studies/sources/script_face.h"

class CScriptSource;

// The automation face of a script source as scripts see it (interface
// IScriptSource, coclass ScriptSource): its default field's values and its
// fields by name. Each source has one face, made when a script first receives
// the source and detached when the source's owner deletes it; a script still
// holding it then reads INVALID and Nothing. Every call belongs to the
// interface thread.
class ScriptSourceFace final : public CScriptFace {
public:
    static const enable::ClassInfo& AutomationClass();

    // The source's face: the same object every time.
    static enable::ObjectRef Of(CScriptSource& source);
    // The source behind a script's value (read through a reference); null
    // unless it holds a source's face whose source still exists.
    static CScriptSource* SourceOf(const enable::Variant& value);
    static CScriptSource* SourceOf(enable::Dispatch* object);

    // The default field's value, valid value and last value.
    double GetValue(std::int32_t offset) const;
    double GetValidValue(std::int32_t offset) const;
    double Value() const;
    // A text names a field exactly (letter case included); a text naming none
    // and any other value give the default field.
    enable::ObjectRef GetField(const enable::Variant& name) const;
    enable::ObjectRef GetInputField(const enable::Variant& name) const { return GetField(name); }

private:
    explicit ScriptSourceFace(CScriptSource& source);

    CScriptSource& m_source;
    enable::FaceHolder<ScriptSourceFace> m_face{*this};
};
