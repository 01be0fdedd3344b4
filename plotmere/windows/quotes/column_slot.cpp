/*
 * Holds one grid column with its width and flag, and moves all three to and from a tagged file.
 * Columns come from the factory, which may give null, so an empty slot is a normal state. Saving
 * puts the slot's own values in an inner group and the column's record after it, because loading
 * needs the type id before there is an object to read the record.
 */
#include "plotmere/windows/quotes/column_slot.h"

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_column.h"

namespace {

constexpr int32_t kFirstQuoteFieldKind = 1;
constexpr int32_t kLastQuoteFieldKind = 4;

}  // namespace

CColumnSlot::CColumnSlot(platform::ui::WindowHandle owner, int32_t width)
    : m_owner(owner), m_width(width) {}

CColumnSlot::CColumnSlot(platform::ui::WindowHandle owner, const std::string& title, int32_t width,
                         int32_t typeId, int32_t fieldId)
    : CColumnSlot(owner, width) {
    CreateColumn(title, typeId, fieldId);
}

CColumnSlot::~CColumnSlot() = default;

std::unique_ptr<CQuoteColumn> CColumnSlot::MakeColumn(platform::ui::WindowHandle owner,
                                                      const std::string& title, int32_t typeId,
                                                      int32_t fieldId) {
    std::unique_ptr<CQuoteColumn> column = CreateQuoteColumn(typeId, owner);
    if (column == nullptr) return nullptr;
    // The caller's title replaces the one a data kind sets in its constructor.
    column->SetTitle(title);
    if (typeId >= kFirstQuoteFieldKind && typeId <= kLastQuoteFieldKind)
        column->SetFieldId(fieldId);
    return column;
}

CQuoteColumn* CColumnSlot::CreateColumn(const std::string& title, int32_t typeId, int32_t fieldId) {
    // The replaced column comes back as a temporary and is freed at the end of this statement,
    // when the new one is already in place.
    ReplaceColumn(MakeColumn(m_owner, title, typeId, fieldId));
    return m_column.get();
}

std::unique_ptr<CQuoteColumn> CColumnSlot::ReplaceColumn(std::unique_ptr<CQuoteColumn> column) {
    // After the swap the parameter holds the former column, so returning it passes ownership to
    // the caller.
    m_column.swap(column);
    return column;
}

void CColumnSlot::DeleteColumn() {
    m_column.reset();
}

int CColumnSlot::EditProperties() {
    return m_column != nullptr ? m_column->EditProperties(m_owner) : 0;
}

void CColumnSlot::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagWidth, m_width);
    // Without this item Load's typeId stays 0, which gives an empty slot back.
    if (m_column != nullptr) file.WriteInt(kTagTypeId, m_column->GetTypeId());
    file.WriteInt(kTagFlag, m_flag);
    file.EndGroup();
    if (m_column != nullptr) m_column->Save(file);
    file.EndGroup();
}

bool CColumnSlot::Load(CTaggedFile& file) {
    m_column.reset();
    int32_t typeId = 0;
    file.BeginGroup();
    // Asked while the outer group is the current one, since the answer has to concern that group
    // and not the inner one opened next.
    const bool missing = file.IsGroupMissing();
    file.BeginGroup();
    // Items are taken by tag in whatever order they come. The type id is only remembered here, as
    // the column's record starts after the inner group ends.
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetType() != CTaggedItem::kInt) continue;
        switch (item->GetTag()) {
            case kTagTypeId:
                typeId = item->GetInt();
                break;
            case kTagWidth:
                m_width = item->GetInt();
                break;
            case kTagFlag:
                m_flag = item->GetInt();
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    if (typeId != 0) {
        m_column = CreateQuoteColumn(typeId, m_owner);
        if (m_column != nullptr) m_column->Load(file);
    }
    file.EndGroup();
    return !missing && !file.HasError();
}
