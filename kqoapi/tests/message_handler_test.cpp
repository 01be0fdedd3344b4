/*
 * Checks that a record reaches the handler registered for its kind, and that a kind without one
 * yields -1977. HandlerA and HandlerB append their letter and the kind they read to the list
 * behind Calls, which a test then compares with what it dispatched. That list is static and keeps
 * its entries until a test clears it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kqoapi/api/message_handler_exports.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

std::vector<std::pair<char, int>>& Calls() {
    static std::vector<std::pair<char, int>> calls;
    return calls;
}

// The kind is the host-order word at byte 4, where Record's constructor writes it; the two offsets
// must stay in step.
int KindOf(void* record) {
    return ReadHostWord(static_cast<const unsigned char*>(record) + 4);
}

void HandlerA(void* record) {
    Calls().emplace_back('A', KindOf(record));
}
void HandlerB(void* record) {
    Calls().emplace_back('B', KindOf(record));
}

// A reply record's head with the given kind.
struct Record {
    unsigned char bytes[16] = {};
    explicit Record(int kind) { WriteHostWord(bytes + 4, kind); }
    int Dispatch() { return kqo_dispatch_msg(bytes); }
};

// The table is the process's: each test runs in its own.
TEST(MessageHandlerTest, NothingIsHandledBeforeRegistration) {
    EXPECT_EQ(Record(5).Dispatch(), -1977);
    // No kind outside the direct range was registered: there is no map to look in yet.
    EXPECT_EQ(Record(1000).Dispatch(), -1977);
    EXPECT_EQ(kqo_dispatch_msg(nullptr), -1977);
    EXPECT_TRUE(Calls().empty());
}

TEST(MessageHandlerTest, KindsOnBothSidesOfTheDirectRangeFindTheirHandler) {
    for (const int kind : {-65, -64, 0, 69, 70, 6145})
        ASSERT_EQ(kqo_add_msg_handler(kind, HandlerA), 0);
    for (const int kind : {-65, -64, 0, 69, 70, 6145})
        EXPECT_EQ(Record(kind).Dispatch(), 0) << kind;
    const std::vector<std::pair<char, int>> expected = {{'A', -65}, {'A', -64}, {'A', 0},
                                                        {'A', 69},  {'A', 70},  {'A', 6145}};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(Record(5).Dispatch(), -1977);
    EXPECT_EQ(Record(1000).Dispatch(), -1977);
}

TEST(MessageHandlerTest, ALaterRegistrationReplacesAndANullOneEmpties) {
    // 38 lies inside the direct range and 95 beyond it, so replacing and emptying are tried on
    // both kinds of storage.
    for (const int kind : {38, 95}) {
        ASSERT_EQ(kqo_add_msg_handler(kind, HandlerA), 0);
        ASSERT_EQ(kqo_add_msg_handler(kind, HandlerB), 0);
        EXPECT_EQ(Record(kind).Dispatch(), 0);
        ASSERT_EQ(kqo_add_msg_handler(kind, nullptr), 0);
        EXPECT_EQ(Record(kind).Dispatch(), -1977);
    }
    const std::vector<std::pair<char, int>> expected = {{'B', 38}, {'B', 95}};
    EXPECT_EQ(Calls(), expected);
}

// Many sparse kinds: the map grows and keeps every one.
TEST(MessageHandlerTest, ManyHashedKindsStayDistinct) {
    for (int kind = 100; kind < 2100; kind += 7)
        ASSERT_EQ(kqo_add_msg_handler(kind, kind % 2 == 0 ? HandlerA : HandlerB), 0);
    for (int kind = 100; kind < 2100; kind += 7) {
        // Clearing first makes front() the entry of this dispatch alone. The step of 7 is odd, so
        // neighbouring kinds differ in parity and have different handlers.
        Calls().clear();
        ASSERT_EQ(Record(kind).Dispatch(), 0);
        ASSERT_EQ(Calls().front(), std::make_pair(kind % 2 == 0 ? 'A' : 'B', kind));
    }
    // 101 falls between the registered 100 and 107.
    EXPECT_EQ(Record(101).Dispatch(), -1977);
}

}  // namespace
}  // namespace kqoapi
