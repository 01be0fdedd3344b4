/*
 * Makes the main frame that shell tests work on, with a connection on a test clock and a profile
 * of the test's own. Events go straight to the frame with SendMessage, so they are handled on
 * return; what the frame posts to itself needs Pump.
 */
#pragma once

#include <memory>

#include "platform/base/profile_store.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/tests/shell_test_support.h"

namespace shell_test {

// A frame on a connection that is not connected, made but not shown.
class MainFrameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        connection = std::make_unique<CServerConnection>(server_test::TestTimings(clock));
        profile = std::make_unique<platform::ProfileStore>(ProfilePath());
        frame = std::make_unique<CMainFrame>(*connection, *profile);
        ASSERT_TRUE(frame->LoadFrame());
        // Wide enough for every part, wider than the offscreen screen.
        frame->MoveWindow({0, 0, 1400, 800});
        // Only now does the frame have a handle for the connection to notify.
        connection->SetNotifyWindow(frame->GetHandle());
    }
    void TearDown() override {
        // The frame uses the connection, so it goes before the connection is shut down.
        frame.reset();
        connection->Shutdown();
        ShellTest::TearDown();
    }

    platform::ui::StatusBar& Bar() { return frame->GetStatusBar(); }
    platform::ui::LRESULT Event(uint32_t code, platform::ui::LPARAM lParam = 0) {
        return frame->SendMessage(kWmConnection, code, lParam);
    }
    // A right click at the middle of a status-bar part.
    void RightClick(int32_t part) {
        // The part must exist, as the result is used without a check.
        const platform::ui::Rect r = *Bar().GetRect(part);
        platform::ui::DispatchMouse(Bar(), platform::ui::kWmRButtonUp, 0,
                                    {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void Pump() { platform::ui::PumpPostedMessages(); }
    platform::ui::Point Corner(int32_t part) {
        const platform::ui::Rect r = *Bar().GetRect(part);
        return {r.left, r.top};
    }

    server_test::TestClock clock;
    std::unique_ptr<CServerConnection> connection;
    std::unique_ptr<platform::ProfileStore> profile;
    // Declared after the connection and the profile it is built on, so it is also destroyed before
    // them.
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace shell_test
