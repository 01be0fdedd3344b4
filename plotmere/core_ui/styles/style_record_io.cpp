/*
 * Writes and reads the group of tagged ints that the style records share, matching items to fields
 * by tag rather than by position.
 */
#include "plotmere/core_ui/styles/style_record_io.h"

#include "plotmere/core/stream/tagged_file.h"

void SaveStyleInts(CTaggedFile& file, std::initializer_list<std::pair<int32_t, int32_t>> items) {
    file.BeginGroup();
    for (const auto& [tag, value] : items) file.WriteInt(tag, value);
    file.EndGroup();
}

void LoadStyleInts(CTaggedFile& file, std::initializer_list<StyleIntField> fields) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetType() != CTaggedItem::kInt) continue;
        for (const auto& f : fields) {
            if (f.tag != item->GetTag()) continue;
            // A StyleIntField binds exactly one of its two pointers, so a null signedValue means
            // the target is an unsigned colour.
            if (f.signedValue) {
                *f.signedValue = item->GetInt();
            } else {
                *f.colorValue = static_cast<uint32_t>(item->GetInt());
            }
        }
    }
    file.EndGroup();
}
