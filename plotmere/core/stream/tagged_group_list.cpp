/*
 * Pairs every BeginGroup with an EndGroup, even for a missing group.
 */
#include "plotmere/core/stream/tagged_group_list.h"

#include "plotmere/core/stream/tagged_file.h"

int32_t LoadGroupList(CTaggedFile& file, int32_t count,
                      const std::function<void(CTaggedFile&)>& loadOne) {
    int32_t read = 0;
    for (; read < count; ++read) {
        file.BeginGroup();
        // Asked inside the brackets: after EndGroup it would describe the enclosing group.
        const bool missing = file.IsGroupMissing();
        if (!missing) loadOne(file);
        file.EndGroup();
        if (missing) break;
    }
    return read;
}
