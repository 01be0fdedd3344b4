/*
 * Manages the memory behind a named series, which is either its own buffer or a bare pointer to
 * another's. Capacity counts writable slots and is 0 for a borrowed buffer, while extent limits
 * the count in both cases. An owner must not free or regrow its buffer while a borrower still
 * reads it.
 */
#include "plotmere/core/series/series.h"

#include <algorithm>

CSeries::CSeries(std::string name) : name_(std::move(name)) {}

CSeries::CSeries(const CSeries& other) : CSeriesView() {
    ShareFrom(other);
}

CSeries::~CSeries() = default;

double CSeries::GetValue(int32_t i) const {
    if (i < 0 || i >= count_) return kNoValue;
    return values_[i];
}

void CSeries::ShareFrom(const CSeries& other) {
    if (&other == this) return;
    // Taking back the own buffer through one of its borrowers must not free it.
    if (!owned_ || other.values_ != owned_.get()) DropBuffer();
    name_ = other.name_;
    values_ = other.values_;
    count_ = other.count_;
    capacity_ = 0;
    // Takes the whole extent, so a borrower of 500 values in 600 slots can later raise its count
    // to 600.
    extent_ = std::max(other.extent_, other.count_);
    flags_ = other.flags_ | kBorrowed;
}

void CSeries::AttachBuffer(double* values, int32_t count) {
    DropBuffer();
    values_ = values;
    count_ = values ? std::max(count, 0) : 0;
    extent_ = count_;
    flags_ |= kBorrowed;
}

// The buffer is meant to belong elsewhere; should this series own it after
// all, it is freed here rather than leaked.
void CSeries::Forget() {
    DropBuffer();
    flags_ = 0;
}

// Returns size on success and 0 for a borrowed buffer. With 500 values, size 501 and extra 100, it
// makes 601 slots, copies 500 and marks 101 as missing. Pointers taken from GetBuffer before
// growth become invalid.
int32_t CSeries::Reserve(int32_t size, int32_t extra) {
    if (flags_ & kBorrowed) return 0;
    if (capacity_ >= size) return size;
    const int32_t capacity = size + std::max(extra, 0);
    // Every slot is written below: not zeroed first.
    auto grown = std::make_unique_for_overwrite<double[]>(capacity);
    const int32_t kept = std::min(count_, capacity);
    std::copy_n(values_, kept, grown.get());
    std::fill(grown.get() + kept, grown.get() + capacity, kNoValue);
    // Frees the old buffer, so the copy above has to be done by now.
    owned_ = std::move(grown);
    values_ = owned_.get();
    capacity_ = capacity;
    extent_ = capacity;
    count_ = kept;
    return size;
}

std::unique_ptr<double[]> CSeries::TakeBuffer(int32_t& capacity) {
    capacity = owned_ ? capacity_ : 0;
    // Moved out before DropBuffer, which would otherwise free it.
    std::unique_ptr<double[]> buffer = owned_ ? std::move(owned_) : nullptr;
    DropBuffer();
    return buffer;
}

void CSeries::AdoptBuffer(std::unique_ptr<double[]> values, int32_t capacity) {
    DropBuffer();
    if (!values) return;
    capacity = std::max(capacity, 0);
    std::fill_n(values.get(), capacity, kNoValue);
    owned_ = std::move(values);
    values_ = owned_.get();
    capacity_ = capacity;
    extent_ = capacity;
    // Lets Reserve grow the series again after it had borrowed.
    flags_ &= ~kBorrowed;
}

void CSeries::ClearTail() {
    if ((flags_ & kBorrowed) || !owned_) return;
    // With 10 values in 16 slots, slots 10 to 15 are marked missing.
    std::fill(values_ + std::min(count_, capacity_), values_ + capacity_, kNoValue);
}

void CSeries::SetFlag2(bool on) {
    if (on) {
        flags_ |= kValid;
    } else {
        flags_ &= ~kValid;
    }
}

void CSeries::DropBuffer() {
    owned_.reset();
    values_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    extent_ = 0;
}
