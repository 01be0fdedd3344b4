/*
 * Checks that messages raised for later wait in a queue until they are pumped or shown, and that
 * their boxes open one at a time. RecordingService takes the place of the real boxes and notes
 * their texts, revisions and nesting depth. TellMissing raises items under one shared key, so they
 * gather in a single box, while TellUserLater gives each message its own.
 */
#include "platform/ui/deferred_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"

namespace platform::ui {
namespace {

// Records each box and what it was revised to; `whileUp` runs inside the
// first box, as the box's loop would deliver a notice.
class RecordingService final : public DialogService {
public:
    std::vector<std::string> shown;
    std::vector<std::string> revised;
    std::function<void()> whileUp;
    int depth = 0;
    int deepest = 0;

    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        shown.push_back(text);
        deepest = std::max(deepest, ++depth);
        // The callback is emptied before it runs, so it fires in the first box only and a later
        // box can't start it again.
        if (whileUp) std::exchange(whileUp, nullptr)();
        --depth;
        return kIdOk;
    }
    void ReviseMessageText(const std::string& text) override { revised.push_back(text); }
};

std::string Listed(const std::vector<std::string>& items) {
    std::string text = "Missing:";
    for (const std::string& item : items) text += " " + item;
    return text;
}

// The shared key "missing" makes the group; Listed builds the box's text anew from all items
// gathered so far.
void TellMissing(const std::string& item) {
    TellUserLaterJoined("missing", item, Listed, "Test", kMbOk);
}

class DeferredMessagesTest : public ::testing::Test {
protected:
    DeferredMessagesTest() { SetDialogService(&service); }
    // Messages left over are shown while the recorder is still in place, so they can't spill into
    // the next test.
    ~DeferredMessagesTest() override {
        ShowDeferredMessages();
        SetDialogService(nullptr);
    }
    RecordingService service;
};

TEST_F(DeferredMessagesTest, AMessageWaitsForThePumpAndShowsOnceInOrder) {
    TellUserLater("first", "Test", kMbOk);
    TellUserLater("second", "Test", kMbOk);
    EXPECT_TRUE(service.shown.empty());
    EXPECT_EQ(DeferredMessageCount(), 2u);
    // The pump shows both boxes yet returns 0, so deferred messages aren't part of its count.
    EXPECT_EQ(PumpPostedMessages(), 0u);
    EXPECT_EQ(service.shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ShowDeferredMessages(), 0u);
    EXPECT_EQ(DeferredMessageCount(), 0u);
}

TEST_F(DeferredMessagesTest, ItemsRaisedTogetherShareOneBoxEachNamedOnce) {
    // The remainder raises S0 to S9 twice over, and each name must appear once.
    for (int i = 0; i < 20; ++i) TellMissing("S" + std::to_string(i % 10));
    TellUserLater("plain", "Test", kMbOk);
    // LATE comes after the plain message but joins the group's box, which keeps its earlier place
    // in the order.
    TellMissing("LATE");
    EXPECT_EQ(ShowDeferredMessages(), 2u);
    ASSERT_EQ(service.shown.size(), 2u);
    EXPECT_EQ(service.shown[0], "Missing: S0 S1 S2 S3 S4 S5 S6 S7 S8 S9 LATE");
    EXPECT_EQ(service.shown[1], "plain");
}

// A box never opens inside another: an item raised while its group's box is
// up joins it (its text revised), anything else waits for the box to close.
TEST_F(DeferredMessagesTest, WhileABoxIsUpItsGroupJoinsItAndOthersWait) {
    TellMissing("A");
    service.whileUp = [] {
        TellMissing("B");
        TellUserLater("after", "Test", kMbOk);
        // Asked for from inside an open box, this shows nothing and returns 0; "after" is left to
        // the outer call, which counts 2 boxes.
        EXPECT_EQ(ShowDeferredMessages(), 0u);
        TellMissing("C");
    };
    EXPECT_EQ(ShowDeferredMessages(), 2u);
    EXPECT_EQ(service.shown, (std::vector<std::string>{"Missing: A", "after"}));
    EXPECT_EQ(service.revised, (std::vector<std::string>{"Missing: A B", "Missing: A B C"}));
    EXPECT_EQ(service.deepest, 1);
}

TEST_F(DeferredMessagesTest, AnyThreadMayRaiseOne) {
    std::thread feed([] {
        for (int i = 0; i < 50; ++i) TellMissing("T" + std::to_string(i));
    });
    // Joining first ensures that all 50 items are queued before the box is shown, so one box holds
    // them in the order raised.
    feed.join();
    EXPECT_EQ(ShowDeferredMessages(), 1u);
    ASSERT_EQ(service.shown.size(), 1u);
    EXPECT_TRUE(service.shown[0].starts_with("Missing: T0 T1 ")) << service.shown[0];
    EXPECT_TRUE(service.shown[0].ends_with(" T49")) << service.shown[0];
}

}  // namespace
}  // namespace platform::ui
