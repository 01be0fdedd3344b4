#include "plotmere/server/proxy/show_proxy_notices.h"

#include "platform/ui/deferred_messages.h"
#include "plotmere/server/connection/server_connection.h"

void ShowProxyNotices(CServerConnection& connection) {
    while (const std::optional<CServerConnection::ProxyNotice> notice =
               connection.PopProxyNotice()) {
        platform::ui::TellUserLater(notice->text, notice->caption, notice->style);
    }
}
