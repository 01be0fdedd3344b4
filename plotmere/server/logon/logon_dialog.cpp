/*
 * Runs the logon from the filled-in fields to the dialog's result. OnInitDone makes the dialog the
 * connection's notify window, fills the fields from the profile and starts the timers; OnOK,
 * pressed or called by the auto-connect timer, sends the logon and leaves OK disabled. The outcome
 * comes back as a kWmConnection message: a failure enables OK for another try, and a success
 * stores the login and ends the dialog with the answer to the upgrade question. Finish is the
 * common way out and stops both timers.
 */
#include "plotmere/server/logon/logon_dialog.h"

#include <cstdio>
#include <iterator>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/keyboard_state.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/logon/proxy_dialog.h"
#include "plotmere/server/logon/proxy_profile.h"
#include "plotmere/server/proxy/show_proxy_notices.h"

namespace {

using dialogs::kIdOk;

constexpr const char* kLoginSection = "LOGIN";
constexpr const char* kSettingsSection = "SETTINGS";
// Whether a newer version is offered at logon; on unless switched off.
constexpr const char* kRemindUpdateKey = "REMINDUPDATE";
constexpr const char* kCaption = "Plotmere";
constexpr const char* kDemoAccount = "demo";

constexpr int32_t kFrameWidth = 32;
constexpr int32_t kFrameHeight = 16;
// The frames shown in turn: forth and back along the strip.
constexpr int32_t kFrameCycle[] = {0, 1, 2, 3, 2, 1};
// Six steps make a cycle. The two end frames, 0 and 3, appear once and the middle ones twice, so
// the turn at either end shows no frame twice in a row.
constexpr int32_t kCycleLength = static_cast<int32_t>(std::size(kFrameCycle));

int32_t Ask(const std::string& question) {
    return platform::ui::GetDialogService().MessageBox(
        nullptr, question, kCaption, platform::ui::kMbYesNo | platform::ui::kMbIconQuestion);
}

}  // namespace

const dialogs::DialogDecl& CLogonDlg::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and shared by every later dialog.
    static const dialogs::DialogDecl decl{
        IDD,
        "Plotmere Logon",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(kIdUser, "User name:"), PasswordEdit(kIdPassword, "Password:"),
               Check(kIdAutoConnect, "Connect automatically"),
               Beside(Picture(kIdAnimation), kIdStatus), Static(kIdStatus, ""),
               Button(kIdProxy, "Proxy...")},
              OkCancel()}),
        {}};
    return decl;
}

CLogonDlg::CLogonDlg(CServerConnection& connection, platform::ProfileStore& profile)
    : dialogs::Dialog(Declaration()),
      m_connection(connection),
      m_profile(profile),
      m_registration(*this) {}

CLogonDlg::~CLogonDlg() {
    // Both timers are stopped here too, for a dialog destroyed without having gone through Finish.
    platform::ui::KillTimer(Handle(), kAnimationTimer);
    platform::ui::KillTimer(Handle(), kAutoConnectTimer);
    // Given up only while it is still this dialog's; a window that has taken over the notices in
    // the meantime keeps them.
    if (m_connection.GetNotifyWindow() == Handle())
        m_connection.SetNotifyWindow(platform::ui::kNoWindow);
}

int32_t CLogonDlg::AnimationFrame() const {
    return kFrameCycle[m_step % kCycleLength];
}

void CLogonDlg::OnInitDone() {
    // Set before the auto-connect timer can start a logon, so that its answer has a window to go
    // to.
    m_connection.SetNotifyWindow(Handle());
    LoadLogin();
    Controls().SetPainter(kIdAnimation, [this](platform::ui::DeviceContext& dc,
                                               const platform::ui::Rect&) { PaintAnimation(dc); });
    platform::ui::SetTimer(Handle(), kAnimationTimer, kAnimationPeriodMs);
    // Read from the check box, so LoadLogin has to run first.
    const bool autoConnect = Controls().GetCheck(kIdAutoConnect) != 0;
    if (autoConnect && !platform::ui::IsKeyHeldNow(platform::ui::kVkControl))
        platform::ui::SetTimer(Handle(), kAutoConnectTimer, kAutoConnectDelayMs);
}

void CLogonDlg::LoadLogin() {
    const std::optional<std::string> user = m_profile.GetString(kLoginSection, "USER");
    const std::string password = m_profile.GetString(kLoginSection, "PASSWORD").value_or("");
    // Only a missing USER key counts as a first run. A stored but empty name takes the other
    // branch and leaves the field as it is.
    if (!user) {
        // The stand-in server accepts its demo account out of the box.
        Controls().SetText(kIdUser, kDemoAccount);
        Controls().SetText(kIdPassword, kDemoAccount);
        SetStatus("First run: the demo account of the local server is filled in.");
    } else {
        if (!user->empty()) Controls().SetText(kIdUser, *user);
        if (!password.empty()) Controls().SetText(kIdPassword, password);
    }
    Controls().SetCheck(kIdAutoConnect,
                        m_profile.GetInt(kLoginSection, "AUTOCONNECT").value_or(0) != 0 ? 1 : 0);
    // The stored proxy settings reach the connection before any logon can be sent from this
    // dialog.
    m_connection.SetProxy(LoadProxySettings(m_profile));
}

bool CLogonDlg::OnCommand(int32_t id) {
    if (id != kIdProxy) return false;
    EditProxySettings(m_connection, m_profile);
    return true;
}

void CLogonDlg::OnOK() {
    // Disabled for as long as an answer is awaited, which also tells OnTimer that an attempt is
    // under way. WaitForUser enables it again.
    Controls().Enable(kIdOk, false);
    // Kept in members because OnLoggedOn stores them later: what is saved is what was sent, even
    // if the fields were edited while waiting.
    m_user = Controls().GetText(kIdUser);
    m_password = Controls().GetText(kIdPassword);
    // Zero means the attempt ended at once, so the user gets OK back here. With any other value
    // the result is left to OnConnectionEvent.
    if (m_connection.Logon(m_user, m_password) == 0) {
        WaitForUser("Invalid name or password");
        return;
    }
    SetStatus("Logging on.");
}

void CLogonDlg::OnCancel() {
    Finish(dialogs::kIdCancel);
}

platform::ui::LRESULT CLogonDlg::OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                           platform::ui::LPARAM lParam) {
    // A timer or an answer may still come after the dialog has ended or its
    // host has let it go.
    if (IsEnded() || !IsAttached()) return 0;
    if (message == platform::ui::kWmTimer) {
        OnTimer(wParam);
    } else if (message == kWmConnection) {
        OnConnectionEvent(static_cast<uint32_t>(wParam), lParam);
    }
    return 0;
}

void CLogonDlg::OnTimer(uintptr_t id) {
    if (id == kAnimationTimer) {
        // The step stays within 0 to 5, so it can't overflow however long the dialog is open.
        m_step = (m_step + 1) % kCycleLength;
        Controls().Invalidate(kIdAnimation);
        return;
    }
    if (id != kAutoConnectTimer) return;
    // Stopped at its first tick, so the automatic logon is tried once and a refusal doesn't lead
    // to another attempt.
    platform::ui::KillTimer(Handle(), kAutoConnectTimer);
    // Holding Ctrl when the dialog opens, or now, keeps it waiting for OK.
    if (platform::ui::IsKeyHeldNow(platform::ui::kVkControl)) return;
    // OK is disabled if the user pressed it before the timer fired; a second logon is not started
    // then.
    if (Controls().IsEnabled(kIdOk)) OnOK();
}

void CLogonDlg::OnConnectionEvent(uint32_t code, platform::ui::LPARAM lParam) {
    switch (code) {
        case kConnectionLoggedOn:
            OnLoggedOn(lParam);
            return;
        case kConnectionRefused:
            WaitForUser("Invalid name or password");
            return;
        case kConnectionProxyNotice:
            // The notices don't settle the logon, so OK and the status text stay as they are and
            // the dialog goes on waiting.
            ShowProxyNotices(m_connection);
            return;
        case kConnectionNoServer:
            platform::ui::GetDialogService().MessageBox(nullptr, "No connection to QPM available",
                                                        kCaption, platform::ui::kMbIconStop);
            WaitForUser("No connection");
            return;
        default:
            return;
    }
}

void CLogonDlg::OnLoggedOn(platform::ui::LPARAM standing) {
    // Stored only once the server has accepted them, so a refused attempt leaves the earlier login
    // in the profile. The check box is read now, so a change made while waiting still counts.
    m_profile.SetString(kLoginSection, "USER", m_user);
    m_profile.SetString(kLoginSection, "PASSWORD", m_password);
    m_profile.SetInt(kLoginSection, "AUTOCONNECT", Controls().GetCheck(kIdAutoConnect));
    m_profile.Save();
    // The question is answered before the dialog ends, because its answer decides the result.
    Finish(AskUpgrade(standing));
}

int32_t CLogonDlg::AskUpgrade(platform::ui::LPARAM standing) {
    const ProgramVersion version = m_connection.GetProgramVersion();
    if (standing == 3) {
        // The fixed text is roughly 100 characters and each number takes at most 11, so the
        // question fits well within 256.
        char question[256];
        std::snprintf(question, sizeof question,
                      "Your version of Plotmere (%d.%d.%d) is no longer supported.\n"
                      "Would you like to upgrade to the latest version?",
                      version.major, version.minor, version.build);
        // With standing 3, declining cancels the logon: there is no way to go on with the running
        // version.
        return Ask(question) == platform::ui::kIdYes ? kResultUpgrade : dialogs::kIdCancel;
    }
    // With standing 2 the upgrade is optional. A missing setting counts as 1, so the question is
    // asked; a stored 0 skips it, and both that and a "no" lead to kIdOk below, as does any other
    // standing.
    if (standing == 2 && m_profile.GetInt(kSettingsSection, kRemindUpdateKey).value_or(1) != 0 &&
        Ask("A newer version of Plotmere is available.\nWould you like to upgrade now?") ==
            platform::ui::kIdYes) {
        return kResultUpgrade;
    }
    return kIdOk;
}

void CLogonDlg::WaitForUser(const std::string& status) {
    // Shared by the ways an attempt can fail. The fields keep their contents, so the user can
    // correct them and press OK again.
    SetStatus(status);
    Controls().Enable(kIdOk, true);
}

void CLogonDlg::SetStatus(const std::string& text) {
    Controls().SetText(kIdStatus, text);
}

void CLogonDlg::Finish(int32_t result) {
    // The timers stop before the dialog ends; a tick already on its way is dropped by the IsEnded
    // check in OnMessage.
    platform::ui::KillTimer(Handle(), kAnimationTimer);
    platform::ui::KillTimer(Handle(), kAutoConnectTimer);
    EndDialog(result);
}

void CLogonDlg::PaintAnimation(platform::ui::DeviceContext& dc) const {
    const platform::ui::Bitmap* strip =
        platform::ui::ResourceTable::Instance().FindBitmap(kAnimationBitmap);
    // Without the bitmap the picture stays blank and the logon works as usual.
    if (strip == nullptr) return;
    const platform::ui::ImageContext frames(*strip);
    // The frames lie side by side in the strip, so the frame number gives the left edge: step 4
    // shows frame 2, copied from x = 64.
    dc.BitBlt(0, 0, kFrameWidth, kFrameHeight, frames, kFrameWidth * AnimationFrame(), 0,
              platform::ui::kSrcCopy);
}
