#pragma once

#include <cstdint>

#include "enable/automation/automation_types.h"
#include "enable/automation/face.h"
#include "plotmere/studies/sources/script_face.h"

class CScriptField;

// The automation face of a script field as scripts see it (interface IField,
// coclass Field): its style properties and its values by bar offset. Each
// field has one face, made when a script first receives the field and
// detached when the field's owner deletes it; a script still holding it then
// reads INVALID (and 0 for the style) and its writes do nothing.
//
// The 16-bit properties keep the low 16 bits of what a script assigns; the
// colour properties keep their colour for COLOR_IGNORE. Every call belongs to
// the interface thread.
class ScriptFieldFace final : public CScriptFace {
public:
    // Inline, as FieldOf: every field argument of a script's call is told by this table, and the
    // check that it is built is then the whole cost of reaching it.
    static const enable::ClassInfo& AutomationClass() {
        static const enable::ClassInfo info = BuildClassTable();
        return info;
    }

    // The field's face: the same object every time.
    static enable::ObjectRef Of(CScriptField& field);
    // The field behind a script's value (read through a reference); null
    // unless it holds a field's face whose field still exists.
    static CScriptField* FieldOf(const enable::Variant& value);
    static CScriptField* FieldOf(enable::Dispatch* object) {
        const ScriptFieldFace* face = enable::AutomationCast<ScriptFieldFace>(object);
        return face ? &face->m_field : nullptr;
    }

    std::int16_t Decimal() const;
    void SetDecimal(std::int32_t decimals);
    std::int16_t PenStyle() const;
    void SetPenStyle(std::int32_t style);
    enable::Color PenColor() const;
    void SetPenColor(enable::Color color);
    std::int16_t PenThickness() const;
    void SetPenThickness(std::int32_t width);
    std::int16_t MarkerStyle() const;
    void SetMarkerStyle(std::int32_t style);
    enable::Color MarkerColor() const;
    void SetMarkerColor(enable::Color color);
    std::int16_t MarkerThickness() const;
    void SetMarkerThickness(std::int32_t size);
    std::int16_t DisplayType() const;
    void SetDisplayType(std::int32_t type);
    bool Hidden() const;
    void SetHidden(bool hidden);
    enable::Color UpBndColor() const;
    void SetUpBndColor(enable::Color color);
    enable::Color DnBndColor() const;
    void SetDnBndColor(enable::Color color);
    double UpBnd() const;
    void SetUpBnd(double level);
    double DnBnd() const;
    void SetDnBnd(double level);
    double GetValue(std::int32_t offset) const;
    // A runtime error naming the field when the field is read-only (a price
    // field); otherwise as CScriptField::SetValue, which ignores a bar it
    // cannot hold.
    enable::Status SetValue(std::int32_t offset, double value);
    double GetValidValue(std::int32_t offset) const;

private:
    // Built once, apart from AutomationClass: the builder's large frame stays off the calls.
    [[gnu::cold, gnu::noinline]] static enable::ClassInfo BuildClassTable();

    explicit ScriptFieldFace(CScriptField& field);

    CScriptField& m_field;
    enable::FaceHolder<ScriptFieldFace> m_face{*this};
};
