/*
 * Drives the logon dialog against a local test server, mostly through fake controls and in the
 * last two tests through real Qt widgets. SetUp installs a hand-moved clock, a message-box service
 * with a scripted answer and a Ctrl key ruled by a flag; these are global, so TearDown takes them
 * away again. A test calls StartServer, may seed the profile with SaveLogin, then calls Run, which
 * plays a script as the user while DoModal is running. Afterwards it checks the dialog's result,
 * the saved profile, the connection and the boxes asked.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <random>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/keyboard_state.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/server/logon/logon_dialog.h"
#include "plotmere/server/tests/connection_test_support.h"

namespace server_test {
namespace {

using dialogs::FakeControls;
using dialogs::kIdCancel;
using dialogs::kIdOk;

// Message boxes answered by the test, and what they asked.
class AnsweringService final : public platform::ui::DialogService {
public:
    // No by default, so a test that wants a question accepted must set this before the dialog
    // runs.
    int32_t answer = platform::ui::kIdNo;
    // Texts in the order asked. Caption and style are dropped, so these tests do not check them.
    std::vector<std::string> asked;
    // While this is empty RunModal returns Cancel at once and no event loop is entered.
    std::function<int32_t(QDialog&)> runModal;

    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        asked.push_back(text);
        return answer;
    }
    int32_t RunModal(QDialog& dialog) override {
        return runModal ? runModal(dialog) : platform::ui::kIdCancel;
    }
};

class LogonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running side by side out of each other's profile.
        m_folder = std::filesystem::temp_directory_path() /
                   ("logon_dialog_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        m_profile = std::make_unique<platform::ProfileStore>((m_folder / "Quenlor.ini").string());
        // From here on time stands still until Advance moves it, so no timer fires by accident on
        // a slow machine.
        platform::SetMonotonicMillisecondsForTesting(m_now);
        platform::ui::SetDialogService(&m_service);
        // The flag is read at each query, not copied, so a script can press or release Ctrl while
        // the dialog is open. The function holds this, so it must not outlive the fixture.
        platform::ui::SetKeyboardStateForTesting(
            [this](uint32_t key) { return key == platform::ui::kVkControl && m_control; });
    }
    void TearDown() override {
        // Null if the test never called StartServer.
        if (m_connection) m_connection->Shutdown();
        // Run clears the host itself; this also covers a Run left early by an exception.
        dialogs::SetModalHost(nullptr);
        platform::ui::SetKeyboardStateForTesting(nullptr);
        platform::ui::SetDialogService(nullptr);
        platform::SetMonotonicMillisecondsForTesting(std::nullopt);
        std::filesystem::remove_all(m_folder);
    }

    // A second call destroys the old server while the old connection still exists, so tests that
    // loop call Shutdown on the connection at the end of each round. The profile is left as it
    // was.
    void StartServer(ownserver::ServerConfig config = {}) {
        m_server = std::make_unique<ServerRunner>(std::move(config));
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_server->HostList());
        // The upgrade test relies on 1.2.3 being the program's version.
        m_connection->SetProgramVersion({1, 2, 3});
    }
    // Leaving out autoConnect writes 0; it does not leave the key absent.
    void SaveLogin(const std::string& user, const std::string& password, int autoConnect = 0) {
        m_profile->SetString("LOGIN", "USER", user);
        m_profile->SetString("LOGIN", "PASSWORD", password);
        m_profile->SetInt("LOGIN", "AUTOCONNECT", autoConnect);
    }
    // Runs the dialog on fake controls with the script as its user.
    int32_t Run(const std::function<void(FakeControls&, CLogonDlg&)>& script) {
        CLogonDlg dialog(*m_connection, *m_profile);
        // The script gets the dialog as well, for state the controls do not hold, such as the
        // animation frame.
        dialogs::ScriptedFakeHost host([&](FakeControls& controls) { script(controls, dialog); });
        // The host is a local, so the pointer has to be cleared before this function returns.
        dialogs::SetModalHost(&host);
        // A script that returns without ending the dialog gives kIdCancel; the auto-connect cases
        // that do not log on count on that.
        const int32_t result = dialog.DoModal();
        dialogs::SetModalHost(nullptr);
        return result;
    }
    // Moves the timers' clock on and lets them fire.
    void Advance(uint64_t ms) {
        // The clock moves before the pump, so a timer due exactly at the new time fires in this
        // call.
        m_now += ms;
        platform::SetMonotonicMillisecondsForTesting(m_now);
        platform::ui::PumpTimers();
    }
    // The fallback tells a key that was never written from one saved as an empty string.
    std::string Saved(const char* key) const {
        return m_profile->GetString("LOGIN", key).value_or("<none>");
    }

    std::filesystem::path m_folder;
    std::unique_ptr<platform::ProfileStore> m_profile;
    // Only Advance changes this, and only by adding, so the timers never see time run backwards.
    uint64_t m_now = 50'000;
    bool m_control = false;
    AnsweringService m_service;
    TestClock m_clock;
    // Declared before m_connection: members are destroyed in reverse order, so the connection goes
    // first.
    std::unique_ptr<ServerRunner> m_server;
    std::unique_ptr<CServerConnection> m_connection;
};

// Nothing is saved beforehand, and the empty profile is what makes this a first run.
TEST_F(LogonDialogTest, FirstRunOffersTheDemoAccountAndOkLogsOn) {
    StartServer();
    const int32_t result = Run([&](FakeControls& c, CLogonDlg& dialog) {
        EXPECT_EQ(c.GetCaption(), "Plotmere Logon");
        EXPECT_EQ(c.GetText(CLogonDlg::kIdUser), "demo");
        EXPECT_EQ(c.GetText(CLogonDlg::kIdPassword), "demo");
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus),
                  "First run: the demo account of the local server is filled in.");
        EXPECT_EQ(c.GetCheck(CLogonDlg::kIdAutoConnect), 0);
        EXPECT_TRUE(c.IsEnabled(CLogonDlg::kIdProxy));
        // The outcome of a logon is posted to this window, so the dialog must be registered before
        // OK is pressed.
        EXPECT_EQ(m_connection->GetNotifyWindow(), dialog.Handle());
        ASSERT_TRUE(c.Click(kIdOk));
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "Logging on.");
        // OK stays disabled while a logon is under way. Other tests wait for it to be enabled
        // again as the sign that the attempt has failed.
        EXPECT_FALSE(c.IsEnabled(kIdOk));
        EXPECT_TRUE(PumpUntil([&] { return c.IsEnded(); }));
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_TRUE(m_connection->IsLoggedOn());
    EXPECT_EQ(Saved("USER"), "demo");
    EXPECT_EQ(Saved("PASSWORD"), "demo");
    EXPECT_EQ(Saved("AUTOCONNECT"), "0");
    // Saved to the file, and the dialog is no longer the notify window.
    platform::ProfileStore reread(m_profile->Path());
    EXPECT_EQ(reread.GetString("LOGIN", "USER"), "demo");
    EXPECT_EQ(m_connection->GetNotifyWindow(), platform::ui::kNoWindow);
    // A timer left behind would fire for a dialog that is gone.
    EXPECT_EQ(platform::ui::TimerCount(), 0u);
    EXPECT_TRUE(m_service.asked.empty());
}

TEST_F(LogonDialogTest, TheSavedLoginAndProxySettingsAreLoaded) {
    StartServer();
    SaveLogin("alice", "", 1);
    m_profile->SetInt("LOGIN", "USEPROXY", 1);
    m_profile->SetInt("LOGIN", "PROXYTYPE", 5);
    m_profile->SetString("LOGIN", "PROXYHOST", "proxy.example");
    m_profile->SetInt("LOGIN", "PROXYPORT", 1080);
    m_profile->SetInt("LOGIN", "PROXYAUTH", 1);
    m_profile->SetString("LOGIN", "PROXYUSER", "pu");
    m_profile->SetString("LOGIN", "PROXYPASSWORD", "pp");
    // Auto-connect is saved as 1, so Ctrl is held to keep the dialog from logging on by itself.
    m_control = true;
    Run([&](FakeControls& c, CLogonDlg&) {
        // A saved user with an empty password still counts as a saved login: the demo account is
        // not filled in and the status stays empty.
        EXPECT_EQ(c.GetText(CLogonDlg::kIdUser), "alice");
        EXPECT_EQ(c.GetText(CLogonDlg::kIdPassword), "");
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "");
        EXPECT_EQ(c.GetCheck(CLogonDlg::kIdAutoConnect), 1);
    });
    // The settings reach the connection although the dialog was cancelled. The leading 1 comes
    // from USEPROXY, the 5 from PROXYTYPE and the 1 after the port from PROXYAUTH.
    EXPECT_EQ(m_connection->GetProxy(),
              (ProxySettings{1, 5, "proxy.example", 1080, 1, "pu", "pp"}));
}

TEST_F(LogonDialogTest, ARefusedLogonLeavesTheDialogOpenWithOkEnabled) {
    StartServer();
    SaveLogin("demo", "wrong");
    const int32_t result = Run([&](FakeControls& c, CLogonDlg&) {
        c.Click(kIdOk);
        ASSERT_TRUE(PumpUntil([&] { return c.IsEnabled(kIdOk); }));
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "Invalid name or password");
        EXPECT_FALSE(c.IsEnded());
        // A comma never reaches the server.
        c.Type(CLogonDlg::kIdPassword, "de,mo");
        // Nothing is pumped between this click and the checks, so the refusal must come from
        // within the click itself.
        c.Click(kIdOk);
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "Invalid name or password");
        EXPECT_TRUE(c.IsEnabled(kIdOk));
        c.Type(CLogonDlg::kIdPassword, "demo");
        c.Click(kIdOk);
        EXPECT_TRUE(PumpUntil([&] { return c.IsEnded(); }));
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(Saved("PASSWORD"), "demo");
    // Three clicks but two LIN lines: one for "wrong", one for "demo". A third would mean the
    // password with the comma was sent.
    size_t logons = 0;
    for (const std::string& line : m_server->Lines()) logons += VerbOf(line) == "LIN" ? 1 : 0;
    EXPECT_EQ(logons, 2u);
}

TEST_F(LogonDialogTest, NoServerSaysSoAndWaitsForTheUser) {
    StartServer();
    // Stopped after its address went into the host list, so the connection has a host to try and
    // nobody answers there.
    m_server->Server().Stop();
    const int32_t result = Run([&](FakeControls& c, CLogonDlg&) {
        c.Click(kIdOk);
        ASSERT_TRUE(PumpUntil([&] { return c.IsEnabled(kIdOk); }));
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "No connection");
        c.Click(kIdCancel);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(m_service.asked, std::vector<std::string>{"No connection to QPM available"});
    // The login is written only once it has been accepted, so a failed attempt leaves the profile
    // without a user.
    EXPECT_EQ(Saved("USER"), "<none>");
}

TEST_F(LogonDialogTest, AutoConnectPressesOkUnlessCtrlIsHeld) {
    struct Case {
        bool heldAtStart;
        bool heldAtTimer;
        bool logsOn;
    };
    // The second case releases Ctrl before the timer is due and still does not log on: holding it
    // at the start is enough. In the third it is pressed only for the last millisecond, so the key
    // is looked at again when the timer fires.
    for (const Case& c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.heldAtStart) + std::to_string(c.heldAtTimer));
        StartServer();
        SaveLogin("demo", "demo", 1);
        m_control = c.heldAtStart;
        const int32_t result = Run([&](FakeControls& controls, CLogonDlg&) {
            // One millisecond short of the delay, OK must not have been pressed yet.
            Advance(CLogonDlg::kAutoConnectDelayMs - 1);
            EXPECT_TRUE(controls.IsEnabled(kIdOk));
            m_control = c.heldAtTimer;
            Advance(1);
            if (c.logsOn) {
                EXPECT_TRUE(PumpUntil([&] { return controls.IsEnded(); }));
                return;
            }
            // Waiting for OK; the timer does not come again.
            Advance(5000);
            // The condition never holds, so this pumps for its whole limit and gives a stray logon
            // time to show.
            PumpUntil([] { return false; }, 50);
            EXPECT_TRUE(controls.IsEnabled(kIdOk));
            EXPECT_FALSE(m_connection->IsConnected());
        });
        EXPECT_EQ(result, c.logsOn ? kIdOk : kIdCancel);
        // Holding Ctrl skips the logon this once; the saved setting stays on.
        EXPECT_EQ(Saved("AUTOCONNECT"), "1");
        m_connection->Shutdown();
    }
}

TEST_F(LogonDialogTest, NewerAndUnsupportedVersionsAskToUpgrade) {
    const std::string newer =
        "A newer version of Plotmere is available.\nWould you like to upgrade now?";
    const std::string unsupported =
        "Your version of Plotmere (1.2.3) is no longer supported.\n"
        "Would you like to upgrade to the latest version?";
    struct Case {
        const char* latest;
        const char* oldest;
        // No value leaves REMINDUPDATE out of the profile, which the second case shows to act like
        // 1.
        std::optional<int64_t> remind;
        int32_t answer;
        // Empty means that no box may appear.
        std::string asked;
        int32_t result;
    };
    // The program is 1.2.3. A latest version of 1.3.0 only offers an upgrade: No still logs on,
    // and a reminder setting of 0 drops the question. An oldest version of 1.2.4 is above 1.2.3,
    // so the question comes even with the setting at 0, and No ends in Cancel.
    const Case cases[] = {
        {"1.2.3", "1.0.0", std::nullopt, platform::ui::kIdYes, "", kIdOk},
        {"1.3.0", "1.0.0", std::nullopt, platform::ui::kIdYes, newer, CLogonDlg::kResultUpgrade},
        {"1.3.0", "1.0.0", 1, platform::ui::kIdNo, newer, kIdOk},
        {"1.3.0", "1.0.0", 0, platform::ui::kIdYes, "", kIdOk},
        {"2.0.0", "1.2.4", 0, platform::ui::kIdYes, unsupported, CLogonDlg::kResultUpgrade},
        {"2.0.0", "1.2.4", 1, platform::ui::kIdNo, unsupported, kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latest) + " " + c.oldest);
        ownserver::ServerConfig config;
        config.latestVersion = c.latest;
        config.oldestVersion = c.oldest;
        StartServer(config);
        // Removes the setting of the case before, or a case without a value would inherit it.
        m_profile->RemoveSection("SETTINGS");
        if (c.remind) m_profile->SetInt("SETTINGS", "REMINDUPDATE", *c.remind);
        m_service.asked.clear();
        m_service.answer = c.answer;
        const int32_t result = Run([&](FakeControls& controls, CLogonDlg&) {
            controls.Click(kIdOk);
            EXPECT_TRUE(PumpUntil([&] { return controls.IsEnded(); }));
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_service.asked,
                  c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
        EXPECT_EQ(Saved("USER"), "demo") << "the login was accepted whatever the answer";
        m_connection->Shutdown();
    }
}

TEST_F(LogonDialogTest, TheAnimationRunsForthAndBackBesideTheStatus) {
    StartServer();
    Run([&](FakeControls& c, CLogonDlg& dialog) {
        // Each frame is noted before the clock moves, so the first entry is the frame shown on
        // opening.
        std::vector<int32_t> frames;
        for (int i = 0; i < 7; ++i) {
            frames.push_back(dialog.AnimationFrame());
            // The lit lamp of the frame shown.
            const auto image = c.Render(CLogonDlg::kIdAnimation, 32, 16);
            for (int32_t lamp = 0; lamp < 4; ++lamp) {
                const platform::ui::COLORREF expected =
                    lamp == dialog.AnimationFrame() ? 0x00C000 : 0x808080;
                // Samples one pixel in each lamp: lamps 0 to 3 are read at x = 5, 12, 19 and 26 on
                // row 7. Exactly one may be green, the rest grey.
                EXPECT_EQ(image->GetPixel(3 + 7 * lamp + 2, 7), expected) << i << " " << lamp;
            }
            const int invalidated = c.InvalidateCount(CLogonDlg::kIdAnimation);
            Advance(CLogonDlg::kAnimationPeriodMs);
            // One period asks for exactly one repaint of the animation control.
            EXPECT_EQ(c.InvalidateCount(CLogonDlg::kIdAnimation), invalidated + 1);
        }
        // The end frames are not doubled at the turn, so a full run takes six steps.
        EXPECT_EQ(frames, std::vector<int32_t>({0, 1, 2, 3, 2, 1, 0}));
        c.Click(kIdCancel);
    });
    EXPECT_EQ(platform::ui::TimerCount(), 0u);
}

TEST_F(LogonDialogTest, ThePasswordIsHiddenOnRealWidgets) {
    StartServer();
    // With no modal host set, DoModal builds the real window and hands it to the dialog service.
    m_service.runModal = [&](QDialog& window) {
        // Real widgets carry their control id in decimal as the object name.
        const auto* password =
            window.findChild<QLineEdit*>(QString::number(CLogonDlg::kIdPassword));
        // ASSERT_NE needs a function returning void and this one returns a result, hence the check
        // and the guard below it.
        EXPECT_NE(password, nullptr);
        if (password != nullptr) {
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            // text() gives the real characters whatever the echo mode; only the display is masked.
            EXPECT_EQ(password->text(), "demo");
        }
        return platform::ui::kIdCancel;
    };
    CLogonDlg widgets(*m_connection, *m_profile);
    EXPECT_EQ(widgets.DoModal(), kIdCancel);
}

TEST_F(LogonDialogTest, OnRealWidgetsInTheEventLoopOkLogsOn) {
    StartServer();
    // The timers run on the real clock in the event loop.
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    std::string userShown;
    m_service.runModal = [&](QDialog& window) {
        auto* ok = window.findChild<QPushButton*>(QString::number(kIdOk));
        auto* user = window.findChild<QLineEdit*>(QString::number(CLogonDlg::kIdUser));
        // Cancel here makes the kIdOk check below fail instead of letting a null button be
        // clicked.
        if (ok == nullptr || user == nullptr) return platform::ui::kIdCancel;
        userShown = user->text().toStdString();
        // Queued, so the click comes once exec() is running its loop.
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
        // If the logon never finishes, this closes the window after ten seconds and the test fails
        // rather than hangs.
        QTimer::singleShot(10000, &window, [&window] { window.done(platform::ui::kIdCancel); });
        return window.exec();
    };
    CLogonDlg dialog(*m_connection, *m_profile);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(userShown, "demo");
    EXPECT_TRUE(m_connection->IsLoggedOn());
    EXPECT_EQ(Saved("USER"), "demo");
}

}  // namespace
}  // namespace server_test
