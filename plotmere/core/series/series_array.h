#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/series/series.h"

// The named series of a data series or a study, in insertion order, owned.
class CSeriesArray {
public:
    CSeriesArray() = default;
    CSeriesArray(const CSeriesArray&) = delete;
    CSeriesArray& operator=(const CSeriesArray&) = delete;

    int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
    // Null outside 0 .. GetSize() - 1.
    CSeries* GetAt(int32_t i) const;

    int32_t Add(std::string name, int32_t flags);
    int32_t AddFeedSeries(std::string name, int32_t flags, uint32_t handle, int32_t field);
    int32_t AddLinked(std::string name, int32_t flags, const CSeriesView* view);
    // Exact, case-sensitive match; -1 when absent.
    int32_t Find(std::string_view name) const;

    // Both throw std::out_of_range for an index outside the array.
    void RemoveAt(int32_t i);
    void ReplaceAt(int32_t i, const CSeries& source);
    void ReplaceMatching(const CSeriesArray& other);

    // n = -1: from first to the end.
    void ReserveAll(int32_t size, int32_t extra, bool clearTail, int32_t first = 0, int32_t n = -1);
    void SetCountAll(int32_t count);
    void ForgetAll();
    void DeleteAll();

private:
    int32_t Append(std::unique_ptr<CSeries> series);
    std::unique_ptr<CSeries>& At(int32_t i);

    std::vector<std::unique_ptr<CSeries>> items_;
};
