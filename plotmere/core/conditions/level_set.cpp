/*
 * Keeps conditions in insertion order and answers colour questions by walking them from the front,
 * so order is priority. GetColor and Match test a plain number through FirstHolding, while ColorAt
 * walks the list itself because its tests also need the series and the bar. Save and Load use the
 * same layout: one group holding a count and then one record per condition.
 */
#include "plotmere/core/conditions/level_set.h"

#include "plotmere/core/series/series_view.h"
#include "plotmere/core/stream/tagged_file.h"

// The pointer stays good while other conditions are added, since each lives in its own allocation;
// removing that condition or reloading the list ends it.
CValueCondition* CLevelSet::GetAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_conditions[static_cast<size_t>(index)].get();
}

const CValueCondition* CLevelSet::GetAt(int32_t index) const {
    return const_cast<CLevelSet*>(this)->GetAt(index);
}

// The list stores its own copy, and the returned reference is to that copy, so later edits to the
// argument have no effect here.
CValueCondition& CLevelSet::Add(const CValueCondition& condition) {
    m_conditions.push_back(std::make_unique<CValueCondition>(condition));
    return *m_conditions.back();
}

bool CLevelSet::DeleteAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return false;
    m_conditions.erase(m_conditions.begin() + index);
    return true;
}

void CLevelSet::Copy(const CLevelSet& other) {
    // Without this check a self-copy would empty the source before the loop reads it.
    if (&other == this) return;
    RemoveAll();
    for (const auto& c : other.m_conditions) Add(*c);
}

const CValueCondition* CLevelSet::FirstHolding(double x) const {
    for (const auto& c : m_conditions) {
        if (c->Test(x)) return c.get();
    }
    return nullptr;
}

ColorRef CLevelSet::GetColor(double x, ColorRef defaultColor) const {
    const CValueCondition* c = FirstHolding(x);
    return c == nullptr ? defaultColor : c->m_color;
}

// When none holds, both outputs keep what the caller put in them.
int CLevelSet::Match(double x, ColorRef& color, int32_t& secondColor) const {
    const CValueCondition* c = FirstHolding(x);
    if (c == nullptr) return 0;
    color = c->m_color;
    secondColor = c->m_secondColor;
    return 1;
}

// A bar with no value fails every TestAt and so gets defaultColor.
ColorRef CLevelSet::ColorAt(const CSeriesView& series, int32_t bar, ColorRef defaultColor) const {
    for (const auto& c : m_conditions) {
        if (c->TestAt(series, bar)) return c->m_color;
    }
    return defaultColor;
}

void CLevelSet::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteInt(kTagCount, GetCount());
    for (const auto& c : m_conditions) c->Save(file);
    file.EndGroup();
}

void CLevelSet::Load(CTaggedFile& file) {
    RemoveAll();
    file.BeginGroup();
    const CTaggedItem* first = file.ReadItem();
    if (first != nullptr && first->GetTag() == kTagCount && first->GetType() == CTaggedItem::kInt) {
        // The count comes from the file: it is only an upper bound, so a
        // damaged count can't make us append phantom conditions or spin.
        const int32_t count = file.GetInt();
        for (int32_t i = 0; i < count; ++i) {
            // A fresh condition each round gives items missing from a record their defaults, not
            // the previous record's values.
            CValueCondition condition;
            if (!condition.Load(file)) break;
            Add(condition);
        }
    }
    file.EndGroup();
}

// Nothing is cleared first, so conditions already in the list stay in front and win. The colours
// are 0x00BBGGRR: 0x0000FF is red and 0xFF0000 is blue.
void CLevelSet::AddDefaultSet(int set) {
    using C = CValueCondition;
    switch (set) {
        case 1:
            Add(C(C::kEqual, 1.0, 0.0, 0x33CC33));
            Add(C(C::kEqual, 2.0, 0.0, 0xFF0000));
            Add(C(C::kEqual, 3.0, 0.0, 0x00CCFF));
            Add(C(C::kEqual, 4.0, 0.0, 0x0000FF));
            break;
        case 2:
            // The two conditions share the limit without a gap: 50 takes the first, 49.9 the
            // second.
            Add(C(C::kGreaterOrEqual, 50.0, 0.0, 0xFF0000));
            Add(C(C::kLess, 50.0, 0.0, 0x0000FF));
            break;
        case 3:
            // Zero itself meets neither condition, so the caller's default applies.
            Add(C(C::kGreater, 0.0, 0.0, 0x008000, 0xFFFFFF));
            Add(C(C::kLess, 0.0, 0.0, 0x0000FF, 0));
            break;
        case 4:
            // Values from 30 to 70 inclusive meet neither condition and keep the default colour.
            Add(C(C::kGreater, 70.0, 0.0, 0x33CC33));
            Add(C(C::kLess, 30.0, 0.0, 0x0000FF));
            break;
        case 5:
            Add(C(C::kGreater, 80.0, 0.0, 0x33CC33));
            Add(C(C::kLess, 20.0, 0.0, 0x0000FF));
            break;
        case 6:
            Add(C(C::kEqual, 1.0, 0.0, 0x0033CC));
            Add(C(C::kEqual, 2.0, 0.0, 0x3366FF));
            Add(C(C::kEqual, 3.0, 0.0, 0x00FFFF));
            Add(C(C::kEqual, 4.0, 0.0, 0xFF0000));
            Add(C(C::kEqual, 5.0, 0.0, 0x339900));
            break;
        default:
            break;
    }
}
