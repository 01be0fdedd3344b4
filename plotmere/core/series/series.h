#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core/series/series_view.h"

// A named series of doubles in a buffer of its own or in one borrowed from
// another series or a caller. Study outputs and the series math write into
// the buffer by index up to GetCapacity() and then set the count.
class CSeries : public CSeriesView {
public:
    // Flag bits; callers add their own bits above these.
    static constexpr int32_t kBorrowed = 0x01;    // buffer not freed by this series
    static constexpr int32_t kValid = 0x02;       // holds computed data
    static constexpr int32_t kCloseArray = 0x04;  // a data series' close array
    static constexpr int32_t kExternal = 0x10;    // values come from elsewhere
    static constexpr int32_t kLinked = 0x40;      // forwards to another view

    explicit CSeries(std::string name = {});
    // Borrows: takes the other's name, buffer and count without owning them.
    CSeries(const CSeries& other);
    CSeries& operator=(const CSeries&) = delete;
    ~CSeries() override;

    // Inline, as SetCount: scripts' studies ask for and set counts on every bar.
    int32_t GetCount() const override { return count_; }
    double GetValue(int32_t i) const override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    double* GetBuffer() { return values_; }
    const double* GetBuffer() const { return values_; }
    // Writable slots; 0 for a borrowed buffer.
    int32_t GetCapacity() const { return capacity_; }
    // Clamped to the slots the buffer really has, so a count never reaches
    // past the end of the buffer.
    void SetCount(int32_t count) { count_ = std::clamp(count, 0, extent_); }
    int32_t GetFlags() const { return flags_; }
    void SetFlags(int32_t flags) { flags_ = flags; }

    void ShareFrom(const CSeries& other);
    void AttachBuffer(double* values, int32_t count);
    void Forget();
    int32_t Reserve(int32_t size, int32_t extra);
    // Hands an owned buffer of capacity slots over for another series to
    // take, leaving this one empty; null (capacity 0) for a borrowed buffer
    // or none.
    std::unique_ptr<double[]> TakeBuffer(int32_t& capacity);
    // Owns values (capacity slots, all set to no value here) in place of
    // its buffer, with no values counted: what Reserve would give, without
    // making a buffer.
    void AdoptBuffer(std::unique_ptr<double[]> values, int32_t capacity);
    void ClearTail();
    void SetFlag2(bool on);

protected:
    int32_t count_ = 0;
    std::string name_;
    double* values_ = nullptr;
    int32_t capacity_ = 0;
    int32_t flags_ = 0;

private:
    void DropBuffer();

    std::unique_ptr<double[]> owned_;
    // Slots readable through values_: the capacity of an owned buffer, the
    // known length of a borrowed one.
    int32_t extent_ = 0;
};
