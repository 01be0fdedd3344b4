/*
 * Owns a list of plain, feed and linked series and hands them out by index or name. The adding
 * methods build the right class and pass through Append, whose result is the new element's index.
 * The list holds pointers, so growth moves no series and a pointer from GetAt survives later
 * additions. Removing an element, or replacing it with one of another class, destroys the object
 * and leaves such pointers dangling.
 */
#include "plotmere/core/series/series_array.h"

#include <algorithm>
#include <stdexcept>

#include "plotmere/core/series/feed_bar_series.h"
#include "plotmere/core/series/linked_series.h"

CSeries* CSeriesArray::GetAt(int32_t i) const {
    if (i < 0 || i >= GetSize()) return nullptr;
    return items_[i].get();
}

int32_t CSeriesArray::Add(std::string name, int32_t flags) {
    auto series = std::make_unique<CSeries>(std::move(name));
    series->SetFlags(flags);
    return Append(std::move(series));
}

int32_t CSeriesArray::AddFeedSeries(std::string name, int32_t flags, uint32_t handle,
                                    int32_t field) {
    return Append(std::make_unique<CFeedBarSeries>(std::move(name), flags, handle, field));
}

int32_t CSeriesArray::AddLinked(std::string name, int32_t flags, const CSeriesView* view) {
    return Append(std::make_unique<CLinkedSeries>(std::move(name), flags, view));
}

// A linear scan, so with duplicate names the lowest index wins.
int32_t CSeriesArray::Find(std::string_view name) const {
    for (int32_t i = 0; i < GetSize(); ++i) {
        if (items_[i]->GetName() == name) return i;
    }
    return -1;
}

void CSeriesArray::RemoveAt(int32_t i) {
    // Called for its range check alone: erase with a bad index would be undefined behaviour.
    // Indexes above i drop by one afterwards.
    At(i);
    items_.erase(items_.begin() + i);
}

// Each element keeps the class of its source. The class is told by the
// object's type rather than its flag bits, which callers may set freely.
void CSeriesArray::ReplaceAt(int32_t i, const CSeries& source) {
    // A reference to the slot itself, so assigning to it swaps the owned object in place and keeps
    // the index.
    std::unique_ptr<CSeries>& target = At(i);
    if (const auto* linked = dynamic_cast<const CLinkedSeries*>(&source)) {
        // With equal classes the existing object is updated and its address stays the same;
        // otherwise a copy takes over the slot.
        if (auto* same = dynamic_cast<CLinkedSeries*>(target.get())) {
            same->AssignFrom(*linked);
            return;
        }
        target = std::make_unique<CLinkedSeries>(*linked);
        return;
    }
    if (const auto* feed = dynamic_cast<const CFeedBarSeries*>(&source)) {
        if (auto* same = dynamic_cast<CFeedBarSeries*>(target.get())) {
            same->AssignFrom(*feed);
            return;
        }
        target = std::make_unique<CFeedBarSeries>(*feed);
        return;
    }
    // The source is plain here. A feed or linked target can't turn plain by assignment, so a new
    // object replaces it.
    if (dynamic_cast<CFeedBarSeries*>(target.get()) || dynamic_cast<CLinkedSeries*>(target.get())) {
        target = std::make_unique<CSeries>(source);
        return;
    }
    target->ShareFrom(source);
}

// Elements without a namesake in the other array stay as they are, and nothing is added.
void CSeriesArray::ReplaceMatching(const CSeriesArray& other) {
    for (int32_t i = 0; i < GetSize(); ++i) {
        const int32_t j = other.Find(items_[i]->GetName());
        if (j >= 0) ReplaceAt(i, *other.items_[j]);
    }
}

void CSeriesArray::ReserveAll(int32_t size, int32_t extra, bool clearTail, int32_t first,
                              int32_t n) {
    const int32_t begin = std::clamp(first, 0, GetSize());
    // The sum is made in 64 bits so that a huge n can't overflow: with 5 series, first 2 and n
    // 2147483647, end is 5. The count runs from the clamped begin, so first -3 with n 2 covers 0
    // and 1.
    const int32_t end =
        n < 0 ? GetSize() : static_cast<int32_t>(std::min<int64_t>(int64_t{begin} + n, GetSize()));
    for (int32_t i = begin; i < end; ++i) {
        items_[i]->Reserve(size, extra);
        if (clearTail) items_[i]->ClearTail();
    }
}

void CSeriesArray::SetCountAll(int32_t count) {
    for (auto& series : items_) series->SetCount(count);
}

void CSeriesArray::ForgetAll() {
    for (auto& series : items_) series->Forget();
}

// Destroys the series themselves, while ForgetAll keeps the elements and their indexes.
void CSeriesArray::DeleteAll() {
    items_.clear();
}

int32_t CSeriesArray::Append(std::unique_ptr<CSeries> series) {
    items_.push_back(std::move(series));
    return GetSize() - 1;
}

std::unique_ptr<CSeries>& CSeriesArray::At(int32_t i) {
    if (i < 0 || i >= GetSize()) throw std::out_of_range("series index out of range");
    return items_[i];
}
