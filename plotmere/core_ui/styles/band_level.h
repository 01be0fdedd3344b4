#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plotmere/core_ui/styles/plot_style.h"

class CTaggedFile;

// One horizontal band of the Horizontal Bands study: the value it lies at and
// the style it is drawn in.
class CBandLevel {
public:
    static constexpr int32_t kTagValue = 147;

    CBandLevel() = default;
    explicit CBandLevel(double v) : value(v) {}
    CBandLevel(const CBandLevel&) = delete;
    CBandLevel& operator=(const CBandLevel&) = delete;

    // The value and a deep copy of the style.
    void Copy(const CBandLevel& other);

    double value = 0.0;
    CPlotStyle style;
};

// The bands of a Horizontal Bands study in their order, each owned by the
// array.
class CBandArray {
public:
    static constexpr int32_t kTagCount = 131;

    CBandArray() = default;
    CBandArray(const CBandArray&) = delete;
    CBandArray& operator=(const CBandArray&) = delete;
    CBandArray(CBandArray&&) = default;
    CBandArray& operator=(CBandArray&&) = default;

    // A new study's bands: 100, 50 and 0, each in a new style (a black solid
    // line of width 1).
    static CBandArray Defaults();

    int32_t GetCount() const { return static_cast<int32_t>(m_bands.size()); }
    // Null outside the array.
    CBandLevel* GetAt(int32_t index);
    const CBandLevel* GetAt(int32_t index) const;
    // Appends a band at the value in a new style and returns it.
    CBandLevel& Add(double value);
    // Removes and frees the band; later bands move up one place. False, and
    // nothing changes, outside the array.
    bool RemoveAt(int32_t index);
    void Clear() { m_bands.clear(); }
    // Clears, then appends a deep copy of each of the other's bands; copying
    // an array onto itself keeps it.
    void Copy(const CBandArray& other);

    // { {131 count} { per band { {147 value} style } } }.
    void Save(CTaggedFile& file) const;
    // Clears, then reads every band group the file holds, in order: the
    // count item is not trusted, so a damaged count neither loses bands nor
    // makes the reader allocate for bands that aren't there. In a band's
    // item group other tags (and a value that is not a finite double) are
    // skipped; its value then stays 0.
    void Load(CTaggedFile& file);

    auto begin() const { return m_bands.begin(); }
    auto end() const { return m_bands.end(); }

private:
    std::vector<std::unique_ptr<CBandLevel>> m_bands;
};
