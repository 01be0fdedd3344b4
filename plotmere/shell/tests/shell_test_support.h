#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/base/user_temp_folder.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/resources/resource_table.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/shell/app/shell_hooks.h"
#include "plotmere/shell/panel/chart_tool_bar_buttons.h"
#include "plotmere/shell/resources/panel_resources.h"
#include "plotmere/shell/resources/shell_icons.h"
#include "zeb/fake/fake_adapter.h"

namespace shell_test {

// Message boxes answered with `answer` and recorded, `whileShown` run while
// one is up (as the messages a modal box's loop dispatches), the texts a box
// was revised to while up kept in `revised`; web pages
// recorded, opened unless the system has no browser; file dialogs answered
// by `prompt` (cancelled without one).
class RecordingDialogs final : public platform::ui::DialogService {
public:
    int32_t answer = platform::ui::kIdOk;
    std::vector<std::string> messages;
    std::vector<std::string> revised;
    std::vector<std::string> urls;
    bool hasBrowser = true;
    std::function<int32_t(platform::ui::FileDialogRequest&)> prompt;
    std::function<void()> whileShown;

    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        if (whileShown) whileShown();
        return answer;
    }
    void ReviseMessageText(const std::string& text) override { revised.push_back(text); }
    bool LaunchUrl(const std::string& url) override {
        urls.push_back(url);
        return hasBrowser;
    }
    int32_t RunFileDialog(QWidget*, platform::ui::FileDialogRequest& request) override {
        return prompt ? prompt(request) : platform::ui::kIdCancel;
    }
};

// Every dialog run goes to the script, which plays the user (an unset script
// cancels); the dialogs' template ids are kept in order.
class ScriptedDialogs final : public dialogs::ModalHost {
public:
    std::function<void(dialogs::FakeControls&)> script;
    std::vector<int32_t> shown;

    int32_t Run(dialogs::Dialog& dialog) override {
        shown.push_back(dialog.Decl().templateId);
        dialogs::ScriptedFakeHost host([this](dialogs::FakeControls& c) {
            if (script) script(c);
        });
        return host.Run(dialog);
    }
};

// One test's world: the user data, program, scratch and configuration
// folders in a temporary folder (tests run side by side, and the scratch
// workspace has one fixed name), the fake data feed reset, the user's
// answers scripted, the shell's icons loaded; the hooks and the views'
// services emptied after.
class ShellTest : public ::testing::Test {
protected:
    ShellTest()
        : m_root("shell"),
          m_userData((m_root.Path() / "docs" / "QPM User Files").string()),
          m_program(MadeFolder(m_root.Path() / "program")),
          m_scratch(MadeFolder(m_root.Path() / "scratch")) {}

    void SetUp() override {
        zebfake::Reset();
        platform::ui::SetDialogService(&dialogs);
        dialogs::SetModalHost(&modal);
        AddShellIcons(platform::ui::ResourceTable::Instance());
        AddPanelResources(platform::ui::ResourceTable::Instance());
        AddChartToolBarResources(platform::ui::ResourceTable::Instance());
    }
    void TearDown() override {
        // What the test left to tell is told to its own dialogs, not the next test's.
        platform::ui::ShowDeferredMessages();
        dialogs::SetModalHost(nullptr);
        platform::ui::SetDialogService(nullptr);
        GetShellHooks() = {};
        GetViewServices() = {};
        zebfake::Reset();
    }

    std::string ProfilePath() const { return m_root.PathOf("Quenlor.ini"); }
    const std::string& UserData() const { return m_userData.Path(); }

    RecordingDialogs dialogs;
    ScriptedDialogs modal;

private:
    static std::string MadeFolder(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        return path.string();
    }

    struct UserDataScope {
        explicit UserDataScope(std::string path) : path(std::move(path)), scope(this->path) {}
        const std::string& Path() const { return path; }
        std::string path;
        platform::ScopedUserDataFolder scope;
    };

    TempFolder m_root;
    UserDataScope m_userData;
    platform::ScopedProgramFolder m_program;
    platform::ScopedUserTempFolder m_scratch;
};

}  // namespace shell_test
