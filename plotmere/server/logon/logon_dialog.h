#pragma once

#include <cstdint>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/window_handle.h"
#include "plotmere/dialogs/engine/dialog.h"

class CServerConnection;

// The logon dialog (template 130), run modally by start-up before the main
// frame exists. It reads the saved login from the profile's "LOGIN" section,
// becomes the connection's notify window, starts the logon through
// CServerConnection::Logon and waits for the connection's answer. DoModal
// returns what start-up acts on: 1 go on, 2 quit, 4 start the upgrader.
//
// The proxy button opens "Proxy Settings" (CProxyDlg) on the connection's
// proxy settings, which the dialog loaded from the same section. Proxy
// notices the connection posts while connecting are shown here.
//
// While it waits a small animation runs beside the status text; with
// "AUTOCONNECT" on it presses OK by itself half a second after it opens,
// unless Ctrl is held then.
class CLogonDlg final : public dialogs::Dialog, public platform::ui::MessageTarget {
public:
    static constexpr int32_t IDD = 130;
    static constexpr int32_t kIdUser = 1002;
    static constexpr int32_t kIdPassword = 1003;
    static constexpr int32_t kIdStatus = 1005;
    static constexpr int32_t kIdAnimation = 1007;
    static constexpr int32_t kIdProxy = 1118;
    static constexpr int32_t kIdAutoConnect = 1232;
    static constexpr int32_t kResultUpgrade = 4;

    static constexpr uintptr_t kAnimationTimer = 1;
    static constexpr uint32_t kAnimationPeriodMs = 175;
    static constexpr uintptr_t kAutoConnectTimer = 2;
    static constexpr uint32_t kAutoConnectDelayMs = 500;
    // The animation's strip: 32 x 16 frames side by side.
    static constexpr int32_t kAnimationBitmap = 140;

    static const dialogs::DialogDecl& Declaration();

    CLogonDlg(CServerConnection& connection, platform::ProfileStore& profile);
    // Stops being the connection's notify window.
    ~CLogonDlg() override;

    platform::ui::WindowHandle Handle() const { return m_registration.Get(); }
    // The strip's frame drawn now: 0, 1, 2, 3, 2, 1, 0, ... by the timer.
    int32_t AnimationFrame() const;

    // Timers and the connection's 0x81F4.
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override;

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void LoadLogin();
    void OnTimer(uintptr_t id);
    void OnConnectionEvent(uint32_t code, platform::ui::LPARAM lParam);
    void OnLoggedOn(platform::ui::LPARAM standing);
    int32_t AskUpgrade(platform::ui::LPARAM standing);
    void WaitForUser(const std::string& status);
    void SetStatus(const std::string& text);
    void Finish(int32_t result);
    void PaintAnimation(platform::ui::DeviceContext& dc) const;

    CServerConnection& m_connection;
    platform::ProfileStore& m_profile;
    platform::ui::WindowRegistration m_registration;
    // What the logon in progress was sent with; saved once it is accepted.
    std::string m_user;
    std::string m_password;
    int32_t m_step = 0;
};
