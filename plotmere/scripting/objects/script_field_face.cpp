/*
 * Lets scripts read and change one script field. BuildClassTable ties the names scripts use to the
 * member functions, Of hands out the field's face, and FieldOf leads back from a script's value to
 * the field. The accessors keep no copy of anything: each goes straight to the field or its style,
 * so a script and the program see the same state.
 */
#include "plotmere/scripting/objects/script_field_face.h"

#include <memory>

#include "enable/automation/class_builder.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/studies/sources/script_field.h"

namespace {

// What a 16-bit property keeps of a value.
int32_t Low16(int32_t value) {
    // Wraps rather than clamps: 70000 becomes 4464 and 40000 becomes -25536. The setters store the
    // wrapped value, so the 16-bit getters read back just what was stored.
    return static_cast<int16_t>(value);
}

}  // namespace

enable::ClassInfo ScriptFieldFace::BuildClassTable() {
    using F = ScriptFieldFace;
    // Scripts reach the members by the names given here, so changing one breaks the scripts that
    // use it. The kNoValue near the end is the number a script reads once the field is gone.
    return enable::ClassBuilder<F>("Field", "IField")
        .Property<&F::Decimal, &F::SetDecimal>("Decimal", "decimals shown for the output")
        .Property<&F::PenStyle, &F::SetPenStyle>("PenStyle", "a PEN_ constant")
        .Property<&F::PenColor, &F::SetPenColor>("PenColor", "the line's colour")
        .Property<&F::PenThickness, &F::SetPenThickness>("PenThickness", "the line's width")
        .Property<&F::MarkerStyle, &F::SetMarkerStyle>("MarkerStyle", "a MARKER_ constant")
        .Property<&F::MarkerColor, &F::SetMarkerColor>("MarkerColor", "the markers' colour")
        .Property<&F::MarkerThickness, &F::SetMarkerThickness>("MarkerThickness",
                                                               "the markers' size")
        .Property<&F::DisplayType, &F::SetDisplayType>("DisplayType", "a DISPLAY_ constant")
        .Property<&F::Hidden, &F::SetHidden>("Hidden", "not drawn, still computed")
        .Property<&F::UpBndColor, &F::SetUpBndColor>("UpBndColor", "the upper band's colour")
        .Property<&F::DnBndColor, &F::SetDnBndColor>("DnBndColor", "the lower band's colour")
        .Property<&F::UpBnd, &F::SetUpBnd>("UpBnd", "the upper band's level")
        .Property<&F::DnBnd, &F::SetDnBnd>("DnBnd", "the lower band's level")
        .Method<&F::GetValue>("GetValue", {"Offset"}, "GetValue(Offset)")
        .Method<&F::SetValue>("SetValue", {"Offset", "newValue"}, "SetValue Offset, newValue")
        .Method<&F::GetValidValue>("GetValidValue", {"Offset"}, "GetValidValue(Offset)")
        .DetachedNumber(kNoValue)
        .Build();
}

ScriptFieldFace::ScriptFieldFace(CScriptField& field) : m_field(field) {}

// Makes the face on the first request and leaves it with the field, so later calls find it there
// and scripts can compare the objects they get.
enable::ObjectRef ScriptFieldFace::Of(CScriptField& field) {
    // The cast gives null both for a field without a face and for a face of another class; either
    // way a new one is set.
    auto* face = dynamic_cast<ScriptFieldFace*>(field.GetFace());
    if (!face) {
        // The constructor is private, so make_unique couldn't call it.
        std::unique_ptr<ScriptFieldFace> made(new ScriptFieldFace(field));
        // The plain pointer is taken before the move, since made is empty afterwards and the face
        // is still needed for the return.
        face = made.get();
        field.SetFace(std::move(made));
    }
    return face->m_face.Get();
}

CScriptField* ScriptFieldFace::FieldOf(const enable::Variant& value) {
    const ScriptFieldFace* face = enable::AutomationCast<ScriptFieldFace>(value);
    // The face is const but m_field is a reference, so the caller still gets a field it may
    // change.
    return face ? &face->m_field : nullptr;
}

std::int16_t ScriptFieldFace::Decimal() const {
    return static_cast<std::int16_t>(m_field.GetDecimals());
}

void ScriptFieldFace::SetDecimal(std::int32_t decimals) {
    m_field.SetDecimals(Low16(decimals));
}

std::int16_t ScriptFieldFace::PenStyle() const {
    return static_cast<std::int16_t>(m_field.Style().m_penStyle);
}

void ScriptFieldFace::SetPenStyle(std::int32_t style) {
    // Written straight into the style, with no call that tells the field of the change; the pen's
    // width and the marker's type and size work the same way.
    m_field.Style().m_penStyle = Low16(style);
}

enable::Color ScriptFieldFace::PenColor() const {
    return {m_field.Style().m_penColor};
}

void ScriptFieldFace::SetPenColor(enable::Color color) {
    // Goes through the field's setter, unlike the pen style and width. This face makes no test for
    // COLOR_IGNORE, so a direct write to the style would not be the same thing.
    m_field.SetPenColor(color.value);
}

std::int16_t ScriptFieldFace::PenThickness() const {
    return static_cast<std::int16_t>(m_field.Style().m_penWidth);
}

void ScriptFieldFace::SetPenThickness(std::int32_t width) {
    m_field.Style().m_penWidth = Low16(width);
}

std::int16_t ScriptFieldFace::MarkerStyle() const {
    return static_cast<std::int16_t>(m_field.Style().m_markerType);
}

void ScriptFieldFace::SetMarkerStyle(std::int32_t style) {
    m_field.Style().m_markerType = Low16(style);
}

enable::Color ScriptFieldFace::MarkerColor() const {
    return {m_field.Style().m_markerColor};
}

void ScriptFieldFace::SetMarkerColor(enable::Color color) {
    m_field.SetMarkerColor(color.value);
}

std::int16_t ScriptFieldFace::MarkerThickness() const {
    return static_cast<std::int16_t>(m_field.Style().m_markerSize);
}

void ScriptFieldFace::SetMarkerThickness(std::int32_t size) {
    m_field.Style().m_markerSize = Low16(size);
}

std::int16_t ScriptFieldFace::DisplayType() const {
    return static_cast<std::int16_t>(m_field.GetDisplayType());
}

void ScriptFieldFace::SetDisplayType(std::int32_t type) {
    // Narrowed before the field sees it, so 65537 arrives as 1.
    m_field.SetDisplayType(Low16(type));
}

bool ScriptFieldFace::Hidden() const {
    return m_field.IsHidden();
}

void ScriptFieldFace::SetHidden(bool hidden) {
    m_field.SetHidden(hidden);
}

enable::Color ScriptFieldFace::UpBndColor() const {
    // The band colours and levels belong to the field itself, not to its style as the pen and
    // marker colours do.
    return {m_field.GetUpperBandColor()};
}

void ScriptFieldFace::SetUpBndColor(enable::Color color) {
    m_field.SetUpperBandColor(color.value);
}

enable::Color ScriptFieldFace::DnBndColor() const {
    return {m_field.GetLowerBandColor()};
}

void ScriptFieldFace::SetDnBndColor(enable::Color color) {
    m_field.SetLowerBandColor(color.value);
}

double ScriptFieldFace::UpBnd() const {
    return m_field.GetUpperBand();
}

void ScriptFieldFace::SetUpBnd(double level) {
    // Levels are doubles and pass unchanged; the 16-bit narrowing applies to the whole-number
    // properties only.
    m_field.SetUpperBand(level);
}

double ScriptFieldFace::DnBnd() const {
    return m_field.GetLowerBand();
}

void ScriptFieldFace::SetDnBnd(double level) {
    m_field.SetLowerBand(level);
}

double ScriptFieldFace::GetValue(std::int32_t offset) const {
    // The offset goes on as the script gave it; this face checks no range.
    return m_field.GetValue(offset);
}

// Price fields hold the symbol's bars, which the chart and every other study
// read too: a script writing them would change what everything else shows.
enable::Status ScriptFieldFace::SetValue(std::int32_t offset, double value) {
    // Tested before anything is written, so a refused call leaves the field as it was.
    if (m_field.IsReadOnly()) {
        // A field may have no series, in which case the error carries an empty name.
        const CSeries* series = m_field.GetSeries();
        return {enable::ErrorCode::ActionNotSupported,
                "The field " + (series ? series->GetName() : std::string()) + " is read-only"};
    }
    m_field.SetValue(offset, value);
    // An empty status means success. It is also the answer when the field ignored a bar it cannot
    // hold, so the script gets no error for that.
    return {};
}

double ScriptFieldFace::GetValidValue(std::int32_t offset) const {
    return m_field.GetValidValue(offset);
}
