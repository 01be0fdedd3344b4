#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/window_handle.h"

class CQuoteColumn;
class CTaggedFile;

// One column position of a grid: the column object (or none), its width in
// pixels and a flag the grid keeps. Columns are made by the column factory
// with the slot's owner window.
class CColumnSlot {
public:
    // Saved item tags of the slot's own group.
    static constexpr int32_t kTagWidth = 192;
    static constexpr int32_t kTagTypeId = 132;
    static constexpr int32_t kTagFlag = 359;

    // An empty slot.
    CColumnSlot(platform::ui::WindowHandle owner, int32_t width);
    // A slot holding the factory's column of that type, as CreateColumn.
    CColumnSlot(platform::ui::WindowHandle owner, const std::string& title, int32_t width,
                int32_t typeId, int32_t fieldId);
    ~CColumnSlot();
    CColumnSlot(const CColumnSlot&) = delete;
    CColumnSlot& operator=(const CColumnSlot&) = delete;

    // The factory's column of that type for the owner window, titled, and for
    // the quote-field kinds (1-4) reading that field; null when the factory
    // makes none.
    static std::unique_ptr<CQuoteColumn> MakeColumn(platform::ui::WindowHandle owner,
                                                    const std::string& title, int32_t typeId,
                                                    int32_t fieldId);
    // Replaces the column with MakeColumn's. Null, and the slot empty, when
    // the factory makes none.
    CQuoteColumn* CreateColumn(const std::string& title, int32_t typeId, int32_t fieldId);
    // Puts the column (null: none) in place of the slot's and hands the
    // replaced one back, for the caller to free where it may.
    std::unique_ptr<CQuoteColumn> ReplaceColumn(std::unique_ptr<CQuoteColumn> column);
    // Deletes the column; the slot stays, empty.
    void DeleteColumn();
    CQuoteColumn* GetColumn() const { return m_column.get(); }

    // The column's Properties dialog: its result, 0 for an empty slot.
    int EditProperties();

    platform::ui::WindowHandle GetOwner() const { return m_owner; }
    int32_t GetWidth() const { return m_width; }
    void SetWidth(int32_t width) { m_width = width; }
    int32_t GetFlag() const { return m_flag; }
    void SetFlag(int32_t flag) { m_flag = flag; }

    // A group: a group of width, type id (when there is a column) and flag,
    // then the column's record.
    void Save(CTaggedFile& file) const;
    // Reads the group written by Save, replacing the column: a type id the
    // factory knows makes the column, which reads its record; an absent,
    // unknown or 0 type id leaves the slot empty and its record unread.
    // False when the file was damaged (whatever could be read is kept) or
    // holds no further group here (the end of a list of slots).
    bool Load(CTaggedFile& file);

private:
    const platform::ui::WindowHandle m_owner;
    std::unique_ptr<CQuoteColumn> m_column;
    int32_t m_width;
    int32_t m_flag = 0;
};
