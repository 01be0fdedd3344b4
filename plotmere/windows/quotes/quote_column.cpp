/*
 * Gives the quote-grid columns their shared behaviour: a saved record, a properties dialog and
 * colours chosen by conditions, with neutral answers for the other operations. Load and Save must
 * keep the same nesting, with the conditions inside the base group after the plain items.
 * GetCellColors works through the virtual GetValue, so a kind that supplies a value gets condition
 * colours without overriding anything more.
 */
#include "plotmere/windows/quotes/quote_column.h"

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/quotes/column_dialogs.h"

// The title starts empty and flag B at 0, as neither is among the traits. The constructing thread
// is recorded as the interface thread, so a column has to be made on that thread for
// OnInterfaceThread to answer rightly.
CQuoteColumn::CQuoteColumn(const QuoteColumnTraits& traits)
    : m_typeId(traits.typeId),
      m_flagA(traits.flagA),
      m_sortAsText(traits.sortAsText),
      m_formatCode(traits.formatCode),
      m_alignment(traits.alignment) {}

CQuoteColumn::~CQuoteColumn() = default;

void CQuoteColumn::Load(CTaggedFile& file) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        switch (item->GetTag()) {
            case kTagFormatCode:
                // An item of another type is passed over, so the value from the constructor stays.
                if (isInt) m_formatCode = item->GetInt();
                break;
            case kTagTitle:
                if (item->GetText() != nullptr && item->GetText()[0] != '\0')
                    m_title = item->GetText();
                break;
            case kTagAlignment:
                if (isInt) m_alignment = item->GetInt();
                break;
            default:
                break;
        }
    }
    // The conditions follow the plain items in the record, so they are read once ReadItem has
    // returned null and before the group is closed.
    m_conditions.Load(file);
    file.EndGroup();
}

void CQuoteColumn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteString(kTagTitle, m_title);
    file.WriteInt(kTagFormatCode, m_formatCode);
    file.WriteInt(kTagAlignment, m_alignment);
    m_conditions.Save(file);
    file.EndGroup();
}

int CQuoteColumn::GetText(const CQuoteItem&, std::string&) const {
    return 0;
}

int CQuoteColumn::GetValue(const CQuoteItem&, double&) const {
    return 0;
}

int CQuoteColumn::GetIntValue(const CQuoteItem&, uint32_t&) const {
    return 0;
}

int CQuoteColumn::FieldChanged(const CQuoteItem&) const {
    return 0;
}

void CQuoteColumn::AddRow(CQuoteItem&) {}

void CQuoteColumn::RemoveRow(CQuoteItem&) {}

void CQuoteColumn::RemoveAllRows() {}

int CQuoteColumn::EditProperties(platform::ui::WindowHandle owner) {
    ColumnFormatChoice choice = ColumnFormatToChoice(m_formatCode, m_alignment);
    // The dialog works on this separate set, so leaving it by anything but OK drops the edits with
    // the local copy.
    CLevelSet conditions;
    conditions.Copy(m_conditions);
    if (GetColumnDialogs().RunColumnDialog(owner, choice.formatIndex, choice.alignmentIndex,
                                           conditions) != CColumnDialogs::kIdOk) {
        return 0;
    }
    // Turns the dialog's list positions back into the stored codes, the reverse of
    // ColumnFormatToChoice above.
    ColumnFormatFromChoice(choice, m_formatCode, m_alignment);
    m_conditions.Copy(conditions);
    return 1;
}

int CQuoteColumn::Recalc(CQuoteItem&) {
    return 0;
}

int CQuoteColumn::RecalcOnBar(CQuoteItem&) {
    return 0;
}

int CQuoteColumn::OnSeriesLoaded(CQuoteItem&, CDataSeries*) {
    return 0;
}

int CQuoteColumn::OnBarChanged(CQuoteItem&, CDataSeries*) {
    return 0;
}

int CQuoteColumn::OnSeriesReloaded(CQuoteItem&, CDataSeries*) {
    return 0;
}

int CQuoteColumn::OnSeriesNotice9(CQuoteItem&, platform::ui::LPARAM) {
    return 0;
}

int CQuoteColumn::OnSeriesNotice10(CQuoteItem&, platform::ui::LPARAM) {
    return 0;
}

void CQuoteColumn::GetCellColors(const CQuoteItem& item, int32_t& textColor,
                                 int32_t& cellColor) const {
    // Both colours are set before the early returns, so the caller never reads an unset one. In
    // the base class GetValue returns 0, which leaves the pair at -1.
    textColor = -1;
    cellColor = -1;
    double value;
    if (!GetValue(item, value)) return;
    platform::ui::COLORREF color;
    int32_t second;
    if (!m_conditions.Match(value, color, second)) return;
    cellColor = static_cast<int32_t>(color);
    textColor = second;
}

void CQuoteColumn::AfterLoad(const IQuoteRows&) {}

void CQuoteColumn::DrawCell(platform::ui::DeviceContext&, const platform::ui::Rect&,
                            const CQuoteItem&) {}

void CQuoteColumn::OnRowDeleted(const CQuoteItem&) {}

void CQuoteColumn::AddRowsHearingSeries(const CDataSeries*, std::vector<uint64_t>&) const {}

void CQuoteColumn::AddRowsHearingQuote(uint32_t, std::vector<uint64_t>&) const {}
