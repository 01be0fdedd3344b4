#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/series/series_array.h"
#include "plotmere/studies/sources/script_face.h"
#include "plotmere/studies/sources/script_field.h"

class CScriptPriceSource;
class CSeriesView;

// A set of named series (its fields) computed over a price series of some
// symbol and interval: the price data itself (CScriptPriceSource) or one
// indicator computed on another source's field. Sources form a tree: a source
// built on another's field is that source's dependent and recalculates after
// it, so new bars flow from the price source down the whole tree. Like the
// studies, every source computes incrementally from its last computed bar.
//
// Interval studies rebuild their input chain as sources over a series of
// their own interval; the scripting layer hands the same objects to scripts,
// each field as a CScriptField. Everything here runs on the interface thread.
class CScriptSource {
public:
    // Field flags, as the studies' output flags.
    static constexpr int32_t kDefaultField = 0x4;
    static constexpr int32_t kAuxiliaryField = 0x8;
    static constexpr int32_t kOpenField = 0x100;
    static constexpr int32_t kHighField = 0x200;  // also an upper band
    static constexpr int32_t kLowField = 0x400;   // also a lower band
    static constexpr int32_t kCloseField = 0x800;

    // Unlinks the source from its input source and its dependents.
    virtual ~CScriptSource();
    CScriptSource(const CScriptSource&) = delete;
    CScriptSource& operator=(const CScriptSource&) = delete;

    // The fields' series.
    // The field whose series is named exactly `name` (letter case included);
    // null when there is none.
    const CSeries* FindField(std::string_view name) const;
    // The first field flagged as default ("Close" of a price source, the main
    // output of an indicator), else field 0; null for a source without fields.
    const CSeries* GetDefaultField() const;
    // The field at the index (a price source: 1 high, 2 low, 3 close, 4
    // volume); null outside the fields.
    const CSeries* GetSeriesAt(int32_t index) const;
    // The first field whose flags share a bit with the mask; null when none.
    const CSeries* FindSeriesByFlags(int32_t mask) const;
    int32_t GetFieldCount() const { return m_fields.GetSize(); }
    // The field named exactly `name` or, when there is none, the default
    // field: how sources find the high, low, close ... they read.
    const CSeriesView& FieldOrDefault(std::string_view name) const;

    // The same fields as scripts see them, with the same rules.
    CScriptField* GetScriptField(int32_t index) const;
    CScriptField* FindScriptField(std::string_view name) const;
    CScriptField* GetDefaultScriptField() const;

    // Appends a source built on one of this source's fields, once; not owned.
    // This source becomes its input source, and the new one (with its own
    // dependents) stands on this one's current bar. The two stay linked until either
    // is deleted, which unlinks it from the other: a source whose input
    // source went keeps its fields as they are and computes no more.
    void AddDependent(CScriptSource* source);
    const std::vector<CScriptSource*>& GetDependents() const { return m_dependents; }
    // The source this one is built on; null for a price source.
    const CScriptSource* GetInputSource() const { return m_inputSource; }
    // The price source at the root of this source's tree (itself for a price
    // source); null while the source is built on none.
    virtual const CScriptPriceSource* GetPriceSource() const;

    // Positions the source for a script's run at the bar of a time value
    // (-1: before every bar, as during Initialize). A price source finds its
    // last bar at or before the time and places its fields and, through the
    // tree, every dependent's fields on that bar; an indicator source takes
    // its bar from the source it is built on and ignores the call.
    virtual void SetCurrentBar(int32_t time);
    // The bar the fields' offset 0 addresses; -1 before the first.
    int32_t GetCurrentBar() const { return m_currentBar; }

    // The chart's series notices with the subscription id of the series
    // concerned: 1 when the source took that series (and recalculated itself
    // and its dependents), else 0. Indicator sources answer 0, unless they
    // keep a series of their own.
    virtual int32_t OnSeriesLoaded(int32_t subscriptionId);
    virtual int32_t OnSeriesUpdated(int32_t subscriptionId);
    // The series was filled anew (arrays added to it arrived).
    virtual int32_t OnSeriesReloaded(int32_t subscriptionId);
    // True while the source waits for data a script must not run without.
    virtual bool IsStillLoading() const;
    // The subscription of the source's own price series; -1 when none.
    virtual int32_t GetSubscriptionId() const;
    // Whether the source holds the price series of that symbol (exact) and
    // interval; false for indicator sources.
    virtual bool Matches(std::string_view symbol, int32_t interval) const;

    // Recomputes the fields from the last computed bar to the end of the
    // input, then every dependent in order.
    virtual void Recalculate() = 0;
    // This source and its dependents, depth first, start again from bar 0
    // with empty fields at their next recalculation.
    void ResetCalculation();
    int32_t GetLastComputedBar() const { return m_lastComputedBar; }

    // The automation face the scripting layer attached; null until then.
    CScriptFace* GetFace() const { return m_face.get(); }
    void SetFace(std::unique_ptr<CScriptFace> face) { m_face = std::move(face); }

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
    // Places the fields and every dependent's on the bar.
    void PlaceOnBar(int32_t bar);
    // The source it was built on has been deleted, and with it the fields
    // this one reads.
    bool HasLostInput() const { return m_lostInput; }

    int32_t m_lastComputedBar = 0;

private:
    int32_t WrapField(int32_t index);

    CSeriesArray m_fields;
    std::vector<std::unique_ptr<CScriptField>> m_fieldObjects;
    std::vector<CScriptSource*> m_dependents;
    CScriptSource* m_inputSource = nullptr;
    bool m_lostInput = false;
    // The bar every field of the source follows.
    int32_t m_currentBar = -1;
    // Last, so the face detaches before anything else of the source goes.
    std::unique_ptr<CScriptFace> m_face;
};
