#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"
#include "kqoapi/groups/fnd/fndm_string.h"

namespace OstraneLP {

// Records on the heap behind shared handles, for tests that need no pool.
struct RecordHandles {
    using Handle = ctqma_SharedPtr<apql_Record>;

    struct DeleteRecord {
        void operator()(apql_Record* record) const { delete record; }
    };

    // A record whose numAllocatedBytes is exactly dynamicSize (a multiple of
    // 8, large enough for an empty record with one string field plus 16), and
    // whose message is message.
    static Handle make(int dynamicSize, const char* message = "",
                       fndma_Allocator* allocator = nullptr) {
        auto* record = new apql_Record(allocator);
        record->fixedFields().setMessage(message);
        record->userFields().insertString(0, "");
        const int padding = dynamicSize - record->numAllocatedBytes();
        EXPECT_TRUE(padding >= 16 && padding % 8 == 0) << dynamicSize << " " << padding;
        auto* text = static_cast<fndm_String*>(record->userFields().elemRef(0).d_data_p);
        *text = std::string(static_cast<std::size_t>(padding - 8), 'p');
        EXPECT_EQ(record->numAllocatedBytes(), dynamicSize);
        return Handle(record, DeleteRecord(), allocator);
    }
};

}  // namespace OstraneLP
