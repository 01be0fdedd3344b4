/*
 * Reads past missing values, hides fields, and sets and resets the plot style for a script field.
 * Reads go through the owner's series, while style stays in the field itself.
 */
#include "plotmere/studies/sources/script_field.h"

#include "plotmere/core/series/series.h"

CScriptField::CScriptField() = default;

CScriptField::CScriptField(CSeries* series, int32_t index, CScriptSource* source)
    : m_series(series), m_index(index), m_source(source) {}

CScriptField::~CScriptField() = default;

double CScriptField::GetValidValue(int32_t offset) const {
    const int64_t bar = BarAt(offset);
    // BarAt subtracts in 64 bits, so a huge offset cannot wrap into range. At current bar 10,
    // offset 12 gives -2 and reads as missing.
    if (!m_series || bar < 0 || bar >= m_series->GetCount()) return kNoValue;
    return m_series->GetLastValid(static_cast<int32_t>(bar));
}

double CScriptField::GetLastValue() const {
    return m_series ? m_series->GetLastValid(m_series->GetCount() - 1) : kNoValue;
}

bool CScriptField::IsHidden() const {
    if (m_readOnly || !m_series) return m_hidden;
    return (m_series->GetFlags() & kHiddenFlag) != 0;
}

void CScriptField::SetHidden(bool hidden) {
    if (m_readOnly || !m_series) {
        m_hidden = hidden;
        return;
    }
    const int32_t flags = m_series->GetFlags();
    // Only the hidden bit changes; the series' other flags are written back as they were.
    m_series->SetFlags(hidden ? flags | kHiddenFlag : flags & ~kHiddenFlag);
}

void CScriptField::SetPenColor(platform::ui::COLORREF color) {
    if (color != kColorIgnore) m_style.m_penColor = color;
}

void CScriptField::SetMarkerColor(platform::ui::COLORREF color) {
    if (color != kColorIgnore) m_style.m_markerColor = color;
}

void CScriptField::SetUpperBandColor(platform::ui::COLORREF color) {
    if (color != kColorIgnore) m_upperBandColor = color;
}

void CScriptField::SetLowerBandColor(platform::ui::COLORREF color) {
    if (color != kColorIgnore) m_lowerBandColor = color;
}

void CScriptField::ResetStyle() {
    // A default-built field supplies the defaults, so the member initialisers in the class stay
    // their single source, such as bands at 75 and 25. Hidden state and copy source are left
    // alone.
    const CScriptField fresh;
    m_style.ResetValues();
    m_displayType = fresh.m_displayType;
    m_upperBand = fresh.m_upperBand;
    m_lowerBand = fresh.m_lowerBand;
    m_upperBandColor = fresh.m_upperBandColor;
    m_lowerBandColor = fresh.m_lowerBandColor;
    m_decimals = fresh.m_decimals;
}
