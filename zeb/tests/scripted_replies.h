#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/client_recorder.h"
#include "zeb/tests/fake_kqo.h"
#include "zeb/tests/status_log.h"

namespace zeb::testing {

// An adapter connected to the scripted library, for tests that feed it exact reply records; the
// callbacks of the handles it makes go to the recorder.
class ScriptedReplies : public ::testing::Test {
protected:
    using Calls = std::vector<std::string>;

    ScriptedReplies() : adapter(kqo.Imports()) {}

    void SetUp() override { ASSERT_EQ(adapter.Connect(), 1); }
    void TearDown() override {
        adapter.Disconnect();
        EXPECT_EQ(kqo.Misuses(), 0);
    }

    // Delivers the replies and waits until the receive thread has read them and is idle again.
    void Deliver(const std::vector<FakeReply>& replies) {
        const std::uint64_t before = adapter.Counts().replies;
        for (const FakeReply& reply : replies) kqo.Queue(reply);
        kqo.Deliver();
        ASSERT_TRUE(Eventually([&] {
            // The count first: calls looked at before it could be those of the pass before.
            if (adapter.Counts().replies < before + replies.size()) return false;
            const Calls calls = kqo.Calls();
            const std::string& last = calls.back();
            return last.starts_with("sizeof_nextmsg c") || last.starts_with("getsocket c");
        }));
    }

    // The requests and stops sent so far ("getheaderx c1", "stopmntr c1 7").
    Calls Requests() const {
        return kqo.Calls({"load_datadictx", "connect", "identify", "setuser", "getsocket",
                          "sizeof_nextmsg", "rcvdata"});
    }

    FakeKqo kqo;
    CZebAdapter adapter;
    ClientRecorder recorder;
};

}  // namespace zeb::testing
