/*
 * Keeps an ordered list of bands, each a value with a plot style, and moves it to and from a
 * tagged file. Bands are allocated one by one, so a pointer from GetAt or a reference from Add
 * survives changes to other bands, until its own band is removed or the array is cleared. Save and
 * Load have to open and close the same nesting of groups.
 */
#include "plotmere/core_ui/styles/band_level.h"

#include <cmath>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_group_list.h"

void CBandLevel::Copy(const CBandLevel& other) {
    value = other.value;
    style.Copy(other.style);
}

CBandArray CBandArray::Defaults() {
    CBandArray bands;
    for (double value : {100.0, 50.0, 0.0}) bands.Add(value);
    return bands;
}

CBandLevel* CBandArray::GetAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_bands[static_cast<size_t>(index)].get();
}

const CBandLevel* CBandArray::GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_bands[static_cast<size_t>(index)].get();
}

CBandLevel& CBandArray::Add(double value) {
    return *m_bands.emplace_back(std::make_unique<CBandLevel>(value));
}

bool CBandArray::RemoveAt(int32_t index) {
    if (index < 0 || index >= GetCount()) return false;
    m_bands.erase(m_bands.begin() + index);
    return true;
}

void CBandArray::Copy(const CBandArray& other) {
    // Without this test Clear would destroy the source bands before they could be copied.
    if (&other == this) return;
    Clear();
    for (const auto& band : other.m_bands) Add(0.0).Copy(*band);
}

void CBandArray::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagCount, GetCount());
    file.EndGroup();
    file.BeginGroup();
    for (const auto& band : m_bands) {
        file.BeginGroup();
        file.BeginGroup();
        file.WriteDouble(CBandLevel::kTagValue, band->value);
        file.EndGroup();
        band->style.Save(file);
        file.EndGroup();
    }
    file.EndGroup();
    file.EndGroup();
}

namespace {

// Reads the value group and then the style, in the order Save writes them. If the group holds
// several finite values, the last one stays.
void LoadBand(CTaggedFile& file, CBandLevel& band) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() != CBandLevel::kTagValue || item->GetType() != CTaggedItem::kDouble)
            continue;
        if (std::isfinite(item->GetDouble())) band.value = item->GetDouble();
    }
    file.EndGroup();
    band.style.Load(file);
}

}  // namespace

void CBandArray::Load(CTaggedFile& file) {
    Clear();
    file.BeginGroup();
    // The count group: written for older readers, which trusted it.
    file.BeginGroup();
    file.EndGroup();
    file.BeginGroup();
    // The band joins the array before its group is read, so a group with no usable value still
    // yields a band, at 0.
    LoadGroupList(file, kEveryGroup, [this](CTaggedFile& f) { LoadBand(f, Add(0.0)); });
    file.EndGroup();
    file.EndGroup();
}
