/*
 * Drives the proxy settings dialog with scripted fake controls and checks what reaches the
 * connection and the profile file. A test gives the connection starting settings, lets a script
 * play the user while the modal call runs, then compares the connection's settings or the stored
 * profile with what was entered. One test reaches the dialog through the logon dialog's button,
 * and another lays it out on real Qt widgets. The modal host and the dialog service are installed
 * through process-wide setters, so the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <filesystem>
#include <random>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/gui_application.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/server/logon/logon_dialog.h"
#include "plotmere/server/logon/proxy_dialog.h"
#include "plotmere/server/logon/proxy_profile.h"
#include "plotmere/server/tests/connection_test_support.h"

namespace server_test {
namespace {

using dialogs::FakeControls;
using dialogs::kIdCancel;
using dialogs::kIdOk;

// Answers for the user when dialogs go through the platform service: message boxes return OK at
// once, and a modal run is handed to the test's function, or counts as cancelled when none is set.
class WidgetService final : public platform::ui::DialogService {
public:
    std::function<int32_t(QDialog&)> runModal;
    int32_t MessageBox(QWidget*, const std::string&, const std::string&, uint32_t) override {
        return platform::ui::kIdOk;
    }
    int32_t RunModal(QDialog& dialog) override {
        return runModal ? runModal(dialog) : platform::ui::kIdCancel;
    }
};

class ProxyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number in the name keeps test runs from sharing a folder and reading each
        // other's profile.
        m_folder = std::filesystem::temp_directory_path() /
                   ("proxy_dialog_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        m_profile = std::make_unique<platform::ProfileStore>((m_folder / "Quenlor.ini").string());
    }
    void TearDown() override {
        // Hosts and services are locals of the test bodies and already gone by now, so both
        // pointers must be cleared before anything else can use them.
        dialogs::SetModalHost(nullptr);
        platform::ui::SetDialogService(nullptr);
        m_connection.Shutdown();
        std::filesystem::remove_all(m_folder);
    }

    // EditProxySettings with the script as the user.
    int32_t Edit(const std::function<void(FakeControls&)>& script) {
        // The host lives only for this call, which is why it is uninstalled again before
        // returning.
        dialogs::ScriptedFakeHost host(script);
        dialogs::SetModalHost(&host);
        const int32_t result = EditProxySettings(m_connection, *m_profile);
        dialogs::SetModalHost(nullptr);
        return result;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<platform::ProfileStore> m_profile;
    CServerConnection m_connection;
};

// These follow the use-proxy box alone, while the credentials below also need the authenticate box
// ticked.
constexpr int32_t kFields[] = {CProxyDlg::kIdType, CProxyDlg::kIdHost, CProxyDlg::kIdPort,
                               CProxyDlg::kIdAuthenticate};
constexpr int32_t kCredentials[] = {CProxyDlg::kIdUser, CProxyDlg::kIdPassword};

void ExpectEnabled(FakeControls& c, bool fields, bool credentials) {
    for (const int32_t id : kFields) EXPECT_EQ(c.IsEnabled(id), fields) << id;
    for (const int32_t id : kCredentials) EXPECT_EQ(c.IsEnabled(id), credentials) << id;
    // The use-proxy box must stay enabled in each state, or a proxy once switched off could not be
    // switched on again.
    EXPECT_TRUE(c.IsEnabled(CProxyDlg::kIdUseProxy));
}

TEST_F(ProxyDialogTest, FieldsAreEnabledByBothCheckBoxes) {
    struct Case {
        int32_t use;
        int32_t authenticate;
        bool fields;
        bool credentials;
    };
    // The case {0, 1} matters most: authentication is ticked but no proxy is used, so the
    // credentials stay disabled as well.
    for (const Case& c : {Case{0, 0, false, false}, Case{0, 1, false, false},
                          Case{1, 0, true, false}, Case{1, 1, true, true}}) {
        SCOPED_TRACE(std::to_string(c.use) + std::to_string(c.authenticate));
        m_connection.SetProxy({c.use, 4, "proxy", 1080, c.authenticate, "u", "p"});
        Edit([&](FakeControls& controls) {
            ExpectEnabled(controls, c.fields, c.credentials);
            // Each click of either box decides again.
            controls.Click(CProxyDlg::kIdUseProxy);
            // The click flips the use-proxy box and leaves the authenticate tick alone. From {0,
            // 1} both groups become enabled, from {1, 1} both become disabled, and from {0, 0}
            // only the fields come on.
            ExpectEnabled(controls, !c.fields, !c.fields && c.authenticate != 0);
            // The second click brings back the starting state, so the authenticate box is tried
            // from there.
            controls.Click(CProxyDlg::kIdUseProxy);
            if (c.fields) {
                controls.Click(CProxyDlg::kIdAuthenticate);
                ExpectEnabled(controls, true, !c.credentials);
            } else {
                EXPECT_FALSE(controls.Click(CProxyDlg::kIdAuthenticate)) << "disabled";
            }
            controls.Click(kIdCancel);
        });
    }
}

TEST_F(ProxyDialogTest, OkHandsTheSettingsToTheConnectionAndTheProfile) {
    // Type 4 is the first list entry, so the script finds selection 0. Choosing entry 1 has to
    // come back as type 5.
    m_connection.SetProxy({0, 4, "", 0, 0, "", ""});
    const int32_t result = Edit([](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Proxy Settings");
        EXPECT_EQ(c.GetStrings(CProxyDlg::kIdType), (std::vector<std::string>{"SOCKS4", "SOCKS5"}));
        EXPECT_EQ(c.GetCurSel(CProxyDlg::kIdType), 0);
        c.Click(CProxyDlg::kIdUseProxy);
        c.Select(CProxyDlg::kIdType, 1);
        c.Type(CProxyDlg::kIdHost, "socks.example");
        c.Type(CProxyDlg::kIdPort, "1080");
        c.Click(CProxyDlg::kIdAuthenticate);
        c.Type(CProxyDlg::kIdUser, "pu");
        c.Type(CProxyDlg::kIdPassword, "pp");
        c.Click(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    const ProxySettings expected{1, 5, "socks.example", 1080, 1, "pu", "pp"};
    EXPECT_EQ(m_connection.GetProxy(), expected);
    // A second store opened on the same path shows what was written to disk, not what the first
    // store holds in memory.
    platform::ProfileStore reread(m_profile->Path());
    EXPECT_EQ(LoadProxySettings(reread), expected);
    // The comparison covers the order of the keys too, and fails if an extra key appears in the
    // section.
    EXPECT_EQ(reread.Keys("LOGIN"),
              (std::vector<std::string>{"USEPROXY", "PROXYTYPE", "PROXYHOST", "PROXYPORT",
                                        "PROXYAUTH", "PROXYUSER", "PROXYPASSWORD"}));
    // The profile holds passwords: its owner alone may read it.
    const auto permissions = std::filesystem::status(m_profile->Path()).permissions();
    // Masking with perms::all leaves the nine read, write and execute bits, so the check amounts
    // to mode 0600.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProxyDialogTest, TheTypeListShowsAnyTypeButFourAsSocks5AndCancelKeepsEverything) {
    // Type 7 is neither 4 nor 5. The list shows it as entry 1, yet cancelling must leave the 7 in
    // the connection.
    const ProxySettings odd{1, 7, "h", 1, 0, "", ""};
    m_connection.SetProxy(odd);
    EXPECT_EQ(Edit([](FakeControls& c) {
                  EXPECT_EQ(c.GetCurSel(CProxyDlg::kIdType), 1);
                  c.Type(CProxyDlg::kIdHost, "changed");
                  c.Click(kIdCancel);
              }),
              kIdCancel);
    EXPECT_EQ(m_connection.GetProxy(), odd);
    // Nothing has been saved so far, so this also shows that opening the store and cancelling
    // create no file.
    EXPECT_FALSE(std::filesystem::exists(m_profile->Path()));
    // OK without an edit still takes the type from the list, so the odd 7 becomes 5.
    Edit([](FakeControls& c) { c.Click(kIdOk); });
    EXPECT_EQ(m_connection.GetProxy().type, ProxySettings::kSocks5);
}

TEST_F(ProxyDialogTest, APortOutsideItsRangeKeepsTheDialogOpen) {
    m_connection.SetProxy({1, 4, "h", 1080, 0, "", ""});
    const int32_t result = Edit([](FakeControls& c) {
        // 70000 is above 65535, the largest port, so the first OK must not end the dialog. The
        // same script can then correct the port and press OK again.
        c.Type(CProxyDlg::kIdPort, "70000");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CProxyDlg::kIdPort, "1081");
        c.Click(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(m_connection.GetProxy().port, 1081);
}

TEST_F(ProxyDialogTest, TheLogonDialogsProxyButtonOpensIt) {
    WidgetService service;
    platform::ui::SetDialogService(&service);
    int proxyDialogs = 0;
    // One host serves both dialogs. The click on the logon dialog's proxy button starts a nested
    // modal run that calls this same script again, and the template id tells the two calls apart.
    dialogs::ScriptedFakeHost host([&](FakeControls& c) {
        if (c.Decl().templateId == CProxyDlg::IDD) {
            ++proxyDialogs;
            c.Click(CProxyDlg::kIdUseProxy);
            c.Type(CProxyDlg::kIdHost, "127.0.0.1");
            c.Type(CProxyDlg::kIdPort, "1080");
            c.Click(kIdOk);
            return;
        }
        ASSERT_TRUE(c.Click(CLogonDlg::kIdProxy));
        c.Click(kIdCancel);
    });
    dialogs::SetModalHost(&host);
    CLogonDlg logon(m_connection, *m_profile);
    EXPECT_EQ(logon.DoModal(), kIdCancel);
    EXPECT_EQ(proxyDialogs, 1);
    // Cancelling the logon does not undo the proxy settings, because the inner dialog stored them
    // on its own OK. Type 4 and no authentication are what the dialog offered untouched.
    EXPECT_EQ(m_connection.GetProxy(), (ProxySettings{1, 4, "127.0.0.1", 1080, 0, "", ""}));
    EXPECT_EQ(m_profile->GetInt("LOGIN", "USEPROXY"), 1);
}

TEST_F(ProxyDialogTest, OnRealWidgetsItIsLaidOutTidily) {
    // Qt needs its application object before the first widget is created.
    platform::ui::EnsureGuiApplication();
    WidgetService service;
    platform::ui::SetDialogService(&service);
    m_connection.SetProxy({1, 5, "socks.example", 1080, 1, "pu", "secret"});
    // No modal host is installed here, so the dialog is run through the service with a real
    // QDialog.
    service.runModal = [&](QDialog& window) {
        window.show();
        dialogs::testing::ExpectTidyLayout(window, CProxyDlg::Declaration());
        const auto* password =
            window.findChild<QLineEdit*>(QString::number(CProxyDlg::kIdPassword));
        // An ASSERT macro returns without a value and cannot be used in a lambda that returns one,
        // so the pointer is expected and then tested by hand.
        EXPECT_NE(password, nullptr);
        if (password != nullptr) {
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        }
        dialogs::testing::SaveScreenshot(window, "proxy_settings.png");
        return kIdCancel;
    };
    EXPECT_EQ(EditProxySettings(m_connection, *m_profile), kIdCancel);
}

}  // namespace
}  // namespace server_test
