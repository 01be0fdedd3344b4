#include "plotmere/server/routing/install_routing.h"

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/pairs/pair_updates.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/server/classify_symbol.h"
#include "plotmere/server/connection/server_connection.h"

void InstallSeriesRouting(CServerConnection& connection) {
    SetSeriesRouter(&connection);
    SetServerServices(&connection);
    InstallPairUpdates();
    SetSessionSymbolClassifier(&ClassifySymbol);
}

void UninstallSeriesRouting() {
    SetSeriesRouter(nullptr);
    SetServerServices(nullptr);
    SetPairUpdateHook(nullptr);
    SetSessionSymbolClassifier(nullptr);
}
