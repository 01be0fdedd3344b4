#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>

#include "plotmere/core/series/series.h"
#include "plotmere/core/series/true_range_view.h"

namespace math_detail {

// Reads a plain stored series straight from its buffer; the hot loops of the
// averages would otherwise spend most of their time in the virtual call.
struct BufferReader {
    const double* values;
    int32_t count;

    int32_t Count() const { return count; }
    double Get(int32_t i) const {
        return static_cast<uint32_t>(i) < static_cast<uint32_t>(count) ? values[i] : kNoValue;
    }
    // For a bar the caller knows is below Count().
    double At(int32_t i) const { return values[i]; }
};

struct ViewReader {
    const CSeriesView* view;
    int32_t count;

    int32_t Count() const { return count; }
    double Get(int32_t i) const { return view->GetValue(i); }
    double At(int32_t i) const { return view->GetValue(i); }
};

// The true range of stored high, low and close series, read from their
// buffers: an average of it would otherwise make three virtual calls a bar.
struct TrueRangeReader {
    BufferReader high, low, close;

    int32_t Count() const { return close.count; }
    double Get(int32_t i) const { return TrueRange(high.Get(i), low.Get(i), close.Get(i - 1)); }
    double At(int32_t i) const { return Get(i); }
};

inline bool IsStored(const CSeriesView& s) {
    return typeid(s) == typeid(CSeries);
}

inline BufferReader StoredReader(const CSeriesView& s) {
    const auto& stored = static_cast<const CSeries&>(s);
    return {stored.GetBuffer(), stored.GetCount()};
}

// Calls f with the fastest reader that gives the same values as src. Only the
// exact stored class qualifies: feed-backed and linked series derive from it
// but keep their values elsewhere.
template <class F>
decltype(auto) WithReader(const CSeriesView& src, F&& f) {
    if (IsStored(src)) return std::forward<F>(f)(StoredReader(src));
    if (typeid(src) == typeid(CTrueRangeView)) {
        const auto& v = static_cast<const CTrueRangeView&>(src);
        if (IsStored(v.High()) && IsStored(v.Low()) && IsStored(v.Close()))
            return std::forward<F>(f)(
                TrueRangeReader{StoredReader(v.High()), StoredReader(v.Low()), StoredReader(v.Close())});
    }
    return std::forward<F>(f)(ViewReader{&src, src.GetCount()});
}

// Calls f with a reader for each input: buffer readers when every input is a
// plain stored series, else view readers (two forms of f, not one per mix).
template <class F, class... S>
decltype(auto) WithReaders(F&& f, const S&... src) {
    if ((IsStored(src) && ...)) return std::forward<F>(f)(StoredReader(src)...);
    return std::forward<F>(f)(ViewReader{&src, src.GetCount()}...);
}

}  // namespace math_detail
