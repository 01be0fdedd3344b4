#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/server/lists/list_replies.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/server/protocol/text_body.h"

namespace lists_test {

// The connection as the lists see it: the request lines they queue, the
// logon state and the events they post.
class FakeHost : public CServerLists::Host {
public:
    void QueueListRequest(std::string_view payload) override { requests.emplace_back(payload); }
    bool IsLoggedOn() const override { return loggedOn; }
    void PostEvent(uint32_t wParam, platform::ui::LPARAM) const override {
        events.push_back(wParam);
    }
    void OnIndexListsLoaded() override {}

    std::vector<std::string> requests;
    bool loggedOn = true;
    mutable std::vector<uint32_t> events;
};

// A window that keeps the 0x81F6 notices it gets.
class NoticeWindow : public platform::ui::MessageTarget {
public:
    struct Notice {
        platform::ui::WPARAM wParam;
        platform::ui::LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };

    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override {
        if (message == kWmListNotify) notices.push_back({wParam, lParam});
        return 0;
    }
    platform::ui::WindowHandle Handle() const { return m_registration.Get(); }
    bool Got(platform::ui::WPARAM wParam, const void* object) const {
        const Notice wanted{wParam, reinterpret_cast<platform::ui::LPARAM>(object)};
        for (const Notice& n : notices) {
            if (n == wanted) return true;
        }
        return false;
    }
    size_t CountOf(platform::ui::WPARAM wParam) const {
        size_t count = 0;
        for (const Notice& n : notices) count += n.wParam == wParam;
        return count;
    }

    std::vector<Notice> notices;

private:
    platform::ui::WindowRegistration m_registration{*this};
};

// A list body as the receiver reads it: "id,0,final,sub,count," then the
// items each ended by `itemEnd`.
inline ListBody Body(int64_t id, bool final, int64_t sub, const std::vector<std::string>& items,
                     char itemEnd = ',') {
    std::string text = std::to_string(id) + ",0," + (final ? "1" : "0") + "," +
                       std::to_string(sub) + "," + std::to_string(items.size()) + ",";
    for (const std::string& item : items) text += item + itemEnd;
    std::optional<ListBody> body = ParseListBody(text, itemEnd);
    EXPECT_TRUE(body.has_value()) << text;
    return body.value_or(ListBody{});
}

// The lists with a fake connection and an empty pair list, the user data and
// program folders temporary ones, the list window set (and what that did
// forgotten). Replies are handed over as the receiver would and applied as
// the posted wake-up does.
class ListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lists.SetListWindow(window.Handle());
        Pump();
        host.requests.clear();
        window.notices.clear();
    }
    void TearDown() override { SetHolidays({}); }

    // The wake-up applies the reply, which posts its notices; a second pump
    // delivers them.
    void Reply(std::string_view code, const ListBody& body) {
        lists.OnListText(code, body);
        Pump();
        Pump();
    }
    void Reply(std::string_view code, int64_t id, bool final, const std::vector<std::string>& items,
               int64_t sub = 0) {
        Reply(code, Body(id, final, sub, items));
    }
    // Posted notices delivered.
    void Pump() { platform::ui::PumpPostedMessages(); }

    CListFolder& Folder(CServerLists::Folder folder) { return lists.GetFolder(folder); }

    TempFolder temp{"server_lists"};
    platform::ScopedUserDataFolder userData{temp.PathOf("user")};
    platform::ScopedProgramFolder program{temp.PathOf("program")};
    FakeHost host;
    CSectorGroupTable sectors;
    CPairList pairs;
    CServerLists lists{host, sectors, pairs};
    NoticeWindow window;
};

}  // namespace lists_test
