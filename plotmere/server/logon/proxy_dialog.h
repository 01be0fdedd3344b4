#pragma once

#include <cstdint>

#include "platform/base/profile_store.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/server/connection/proxy_settings.h"

class CServerConnection;

// "Proxy Settings" (template 202), opened by the logon dialog's proxy
// button: whether to use a SOCKS proxy, its type (the list index is the type
// - 4: SOCKS4, SOCKS5), host and port, and a user name and password when it
// wants them. The fields wait disabled while the proxy is off, and the user
// name and password also while "Authenticate" is off.
class CProxyDlg final : public dialogs::BoundDialog<ProxySettings> {
public:
    static constexpr int32_t IDD = 202;
    static constexpr int32_t kIdUser = 1002;
    static constexpr int32_t kIdPassword = 1003;
    static constexpr int32_t kIdType = 1055;
    static constexpr int32_t kIdUseProxy = 1119;
    static constexpr int32_t kIdAuthenticate = 1120;
    static constexpr int32_t kIdHost = 1121;
    static constexpr int32_t kIdPort = 1122;

    static const dialogs::DialogDecl& Declaration();

    CProxyDlg();

protected:
    void OnInitDone() override;
    void OnChanged(int32_t id) override;

private:
    void EnableFields();
};

// Runs the dialog on the connection's proxy settings; on OK the connection
// takes the new ones (SetProxy) and the profile's "LOGIN" keys are written
// and saved. Returns the dialog's result.
int32_t EditProxySettings(CServerConnection& connection, platform::ProfileStore& profile);
