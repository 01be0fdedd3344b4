// The panel's record inside its chart's: {340 vertical, 131 cell count} and
// one group a cell: {212 caption, 346 label, 132 column kind when it has a
// column}, then the column's own record.
#include <string>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/snapshot/snapshot_wnd.h"

namespace {

// The quote-field kinds (text, price, integer, percent). Other kinds read
// series or run scripts for an owner window, which a loading panel has not
// given them.
bool IsQuoteFieldKind(int32_t kind) {
    // A cell whose record has no kind item arrives here as 0 and so gets no column.
    return kind >= 1 && kind <= 4;
}

[[noreturn]] void Damaged(const std::string& why) {
    throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0,
                              "The snapshot window's settings are damaged: " + why);
}

// A null text becomes an empty string, since a std::string may not be built from a null pointer.
std::string TextOf(const CTaggedItem& item) {
    const char* text = item.GetText();
    return text != nullptr ? text : "";
}

}  // namespace

void CSnapshotWnd::Save(CTaggedFile& file) const {
    // Held to the end so that the count written first matches the cells that follow it.
    std::lock_guard guard(m_lock);
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagVertical, m_vertical ? 1 : 0);
    file.WriteInt(kTagCount, GetCellCount());
    file.EndGroup();
    file.BeginGroup();
    for (const auto& cell : m_cells) {
        file.BeginGroup();
        file.BeginGroup();
        file.WriteString(kTagCaption, cell->caption);
        file.WriteString(kTagLabel, cell->label);
        if (cell->column) file.WriteInt(kTagKind, cell->column->GetTypeId());
        file.EndGroup();
        if (cell->column) cell->column->Save(file);
        file.EndGroup();
    }
    file.EndGroup();
    file.EndGroup();
}

// Reads the whole record into locals and installs them only after the checks have passed, which is
// why a throw on the way leaves the panel's own cells and orientation alone.
void CSnapshotWnd::Load(CTaggedFile& file) {
    int32_t count = 0;
    bool vertical = m_vertical;
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetType() != CTaggedItem::kInt) continue;
        if (item->GetTag() == kTagCount) count = item->GetInt();
        if (item->GetTag() == kTagVertical) vertical = item->GetInt() != 0;
    }
    file.EndGroup();
    // Tested before the loop, so a wild count can't drive it.
    if (count < 0 || count > kMaxCells) {
        Damaged("it counts " + std::to_string(count) + " cells.");
    }

    Cells cells;
    file.BeginGroup();
    for (int32_t i = 0; i < count; ++i) {
        auto cell = std::make_unique<CSnapshotCell>();
        int32_t kind = 0;
        file.BeginGroup();
        // Asked before the inner group is opened, while the cell's own group is the latest one.
        // With a count of 3 and only two groups, the loop breaks at i = 2 and the size check below
        // finds 2 cells, not 3.
        const bool missing = file.IsGroupMissing();
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) {
            if (item->GetTag() == kTagKind && item->GetType() == CTaggedItem::kInt) {
                kind = item->GetInt();
            } else if (item->GetTag() == kTagCaption) {
                cell->caption = TextOf(*item);
            } else if (item->GetTag() == kTagLabel) {
                cell->label = TextOf(*item);
            }
        }
        file.EndGroup();
        // Any other kind leaves the cell with its caption and label but no column, and its column
        // record is not read.
        if (IsQuoteFieldKind(kind)) {
            cell->column = CreateQuoteColumn(kind, platform::ui::kNoWindow);
            if (cell->column) {
                // Set before Load, because a column record with an empty title keeps the title the
                // column already has.
                cell->column->SetTitle(cell->caption);
                cell->column->Load(file);
            }
        }
        file.EndGroup();
        if (missing) break;
        cells.push_back(std::move(cell));
    }
    file.EndGroup();
    file.EndGroup();
    if (file.HasError()) Damaged("the file is cut short or unreadable.");
    if (static_cast<int32_t>(cells.size()) != count) Damaged("cells are missing.");

    // A record of no cells keeps the panel's own.
    Cells gone;
    {
        std::lock_guard guard(m_lock);
        m_vertical = vertical;
        if (count != 0) {
            for (const auto& cell : m_cells) {
                if (cell->column) cell->column->RemoveRow(m_item);
            }
            // The old cells move to a local declared outside the locked block, so their columns
            // are destroyed after the lock is left.
            gone.swap(m_cells);
            m_cells = std::move(cells);
            // Without a quote the new columns are not given the item here; SetSymbol adds it to
            // them later.
            if (m_item.GetQuoteHandle() != 0) {
                for (const auto& cell : m_cells) {
                    if (cell->column) cell->column->AddRow(m_item);
                }
            }
        }
    }
    if (IsCreated()) Invalidate();
}
