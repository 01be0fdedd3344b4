/*
 * Checks how a logic error builds its message from text, file and line, each of which may be
 * missing, and that copies hold their own message.
 */
#include "kqoapi/groups/fnd/fnds_logicerror.h"

#include <gtest/gtest.h>

namespace OstraneLP {
namespace {

TEST(FndsLogicError, MessageForms) {
    struct Case {
        const char* text;
        const char* file;
        int line;
        const char* message;
    };
    // The prefix is dropped only if the file is null and the line is 0. Otherwise a null file is
    // shown as "-". Null text becomes "Logic Error", while empty strings are kept as they are.
    const Case cases[] = {
        {"length >= 0", "ctqma_blob", 313, "ctqma_blob:313: length >= 0"},
        {"length >= 0", nullptr, 0, "length >= 0"},
        {nullptr, nullptr, 0, "Logic Error"},
        {nullptr, "f", 0, "f:0: Logic Error"},
        {"x", nullptr, -2, "-:-2: x"},
        {"", "", 0, ":0: "},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.message, fnds_LogicError(c.text, c.file, c.line).what());
    }
}

TEST(FndsLogicError, CopiesOwnTheirMessage) {
    fnds_LogicError original("n > 0", "fndt_time", 9);
    fnds_LogicError copy(original);
    fnds_LogicError assigned(nullptr, nullptr, 0);
    assigned = original;
    // Self-assignment must not destroy the message it is about to copy.
    assigned = assigned;
    EXPECT_NE(original.what(), copy.what());
    EXPECT_STREQ("fndt_time:9: n > 0", copy.what());
    EXPECT_STREQ("fndt_time:9: n > 0", assigned.what());
}

}  // namespace
}  // namespace OstraneLP
