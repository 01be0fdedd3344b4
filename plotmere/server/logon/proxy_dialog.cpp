/*
 * Declares the SOCKS proxy dialog and ties its controls to ProxySettings members, so nothing here
 * copies fields by hand. EditProxySettings drives it: the connection's settings go into Values()
 * before DoModal, and only an OK passes them back to the connection and on to the profile. While
 * the dialog is open, two check boxes decide which fields are enabled.
 */
#include "plotmere/server/logon/proxy_dialog.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/logon/proxy_profile.h"

namespace {

// The list shows SOCKS4 and SOCKS5; a stored type other than 4 is SOCKS5.
int32_t TypeIndex(const ProxySettings& proxy) {
    return proxy.type == ProxySettings::kSocks4 ? 0 : 1;
}

// Index 0 gives 4 and index 1 gives 5, so the names in the drop list must stay in the order
// SOCKS4, SOCKS5.
void SetTypeIndex(ProxySettings& proxy, int32_t index) {
    proxy.type = index + ProxySettings::kSocks4;
}

}  // namespace

const dialogs::DialogDecl& CProxyDlg::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and kept, so the returned reference stays valid for later dialogs.
    static const dialogs::DialogDecl decl{
        IDD,
        "Proxy Settings",
        dialogs::BaseKind::kPlain,
        Join({{Check(kIdUseProxy, "Connect through a SOCKS proxy")},
              InGroup("Proxy", {DropList(kIdType, "Type:", {"SOCKS4", "SOCKS5"}),
                                TextEdit(kIdHost, "Host:"),
                                IntEdit(kIdPort, "Port:", dialogs::Range{0, 65535}),
                                Check(kIdAuthenticate, "Authenticate"),
                                TextEdit(kIdUser, "User name:"),
                                PasswordEdit(kIdPassword, "Password:")}),
              OkCancel()}),
        {}};
    return decl;
}

CProxyDlg::CProxyDlg()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kIdUseProxy, &ProxySettings::use),
                   dialogs::BindAccessors<int32_t, ProxySettings>(kIdType, TypeIndex, SetTypeIndex),
                   dialogs::Bind(kIdHost, &ProxySettings::host),
                   dialogs::Bind(kIdPort, &ProxySettings::port),
                   dialogs::Bind(kIdAuthenticate, &ProxySettings::authenticate),
                   dialogs::Bind(kIdUser, &ProxySettings::user),
                   dialogs::Bind(kIdPassword, &ProxySettings::password)}) {}

void CProxyDlg::OnInitDone() {
    // Sets the opening state; OnChanged covers only later changes.
    EnableFields();
}

void CProxyDlg::OnChanged(int32_t id) {
    if (id == kIdUseProxy || id == kIdAuthenticate) EnableFields();
}

// Both check boxes decide together, which the declared rules (one source
// each) can't say.
void CProxyDlg::EnableFields() {
    const bool use = Controls().GetCheck(kIdUseProxy) != 0;
    // With the proxy off, the credentials are disabled even if "Authenticate" is still checked.
    const bool credentials = use && Controls().GetCheck(kIdAuthenticate) != 0;
    for (const int32_t id : {kIdType, kIdHost, kIdPort, kIdAuthenticate})
        Controls().Enable(id, use);
    for (const int32_t id : {kIdUser, kIdPassword}) Controls().Enable(id, credentials);
}

int32_t EditProxySettings(CServerConnection& connection, platform::ProfileStore& profile) {
    CProxyDlg dialog;
    dialog.Values() = connection.GetProxy();
    const int32_t result = dialog.DoModal();
    // Any other result leaves before the connection or the profile is touched.
    if (result != dialogs::kIdOk) return result;
    connection.SetProxy(dialog.Values());
    StoreProxySettings(profile, dialog.Values());
    // StoreProxySettings only sets the keys and leaves saving to its caller.
    profile.Save();
    return result;
}
