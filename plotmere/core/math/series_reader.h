#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>

#include "plotmere/core/series/series.h"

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
};

struct ViewReader {
    const CSeriesView* view;
    int32_t count;

    int32_t Count() const { return count; }
    double Get(int32_t i) const { return view->GetValue(i); }
};

// Calls f with the fastest reader that gives the same values as src. Only the
// exact stored class qualifies: feed-backed and linked series derive from it
// but keep their values elsewhere.
template <class F>
decltype(auto) WithReader(const CSeriesView& src, F&& f) {
    if (typeid(src) == typeid(CSeries)) {
        const auto& s = static_cast<const CSeries&>(src);
        return std::forward<F>(f)(BufferReader{s.GetBuffer(), s.GetCount()});
    }
    return std::forward<F>(f)(ViewReader{&src, src.GetCount()});
}

}  // namespace math_detail
