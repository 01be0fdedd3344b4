#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/series/series_array.h"

class CSeriesView;

// A set of named series (its fields) computed over a price series of some
// symbol and interval: the price data itself (CScriptPriceSource) or one
// indicator computed on another source's field. Sources form a tree: a source
// built on another's field is that source's dependent and recalculates after
// it, so new bars flow from the price source down the whole tree. Like the
// studies, every source computes incrementally from its last computed bar.
//
// Interval studies rebuild their input chain as sources over a series of
// their own interval; the scripting layer hands the same objects to scripts.
// Everything here runs on the interface thread.
class CScriptSource {
public:
    // Field flags, as the studies' output flags.
    static constexpr int32_t kDefaultField = 0x4;
    static constexpr int32_t kAuxiliaryField = 0x8;
    static constexpr int32_t kOpenField = 0x100;
    static constexpr int32_t kHighField = 0x200;  // also an upper band
    static constexpr int32_t kLowField = 0x400;   // also a lower band
    static constexpr int32_t kCloseField = 0x800;

    virtual ~CScriptSource();
    CScriptSource(const CScriptSource&) = delete;
    CScriptSource& operator=(const CScriptSource&) = delete;

    // The field whose series is named exactly `name` (letter case included);
    // null when there is none.
    const CSeries* FindField(std::string_view name) const;
    // The first field flagged as default ("Close" of a price source, the main
    // output of an indicator), else field 0; null for a source without fields.
    const CSeries* GetDefaultField() const;
    // The field at the index (a price source: 1 high, 2 low, 3 close, 4
    // volume); null outside the fields.
    const CSeries* GetSeriesAt(int32_t index) const;
    int32_t GetFieldCount() const { return m_fields.GetSize(); }

    // Appends a source built on one of this source's fields, once; not owned.
    // Whoever owns the tree deletes a dependent before the source it is built
    // on, so no source is left holding a deleted dependent.
    void AddDependent(CScriptSource* source);
    const std::vector<CScriptSource*>& GetDependents() const { return m_dependents; }

    // The chart's series notices with the subscription id of the series
    // concerned: 1 when the source took that series (and recalculated itself
    // and its dependents), else 0. Indicator sources answer 0.
    virtual int32_t OnSeriesLoaded(int32_t subscriptionId);
    virtual int32_t OnSeriesUpdated(int32_t subscriptionId);

    // Recomputes the fields from the last computed bar to the end of the
    // input, then every dependent in order.
    virtual void Recalculate() = 0;
    // This source and its dependents, depth first, start again from bar 0
    // with empty fields at their next recalculation.
    void ResetCalculation();
    int32_t GetLastComputedBar() const { return m_lastComputedBar; }

protected:
    CScriptSource() = default;

    // A stored field; returns its index.
    int32_t AddField(std::string name, int32_t flags);
    // A field that reads a view the source keeps (the view must outlive it).
    int32_t AddComputedField(std::string name, int32_t flags, const CSeriesView* view);
    CSeries& Field(int32_t index) { return *m_fields.GetAt(index); }
    // Grows the stored fields from `first` on to size slots and 64 spare,
    // every slot past each field's count missing.
    void ReserveFields(int32_t size, int32_t first = 0);
    void RecalculateDependents();

    int32_t m_lastComputedBar = 0;

private:
    CSeriesArray m_fields;
    std::vector<CScriptSource*> m_dependents;
};
