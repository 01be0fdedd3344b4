/*
 * Drains the connection's waiting notices into message boxes: each is popped before its box opens,
 * and the connection is asked again until it returns none.
 */
#include "plotmere/server/proxy/show_proxy_notices.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/server/connection/server_connection.h"

void ShowProxyNotices(CServerConnection& connection) {
    while (const std::optional<CServerConnection::ProxyNotice> notice =
               connection.PopProxyNotice()) {
        platform::ui::GetDialogService().MessageBox(nullptr, notice->text, notice->caption,
                                                    notice->style);
    }
}
