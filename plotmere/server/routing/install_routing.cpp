/*
 * Points the program's global hooks at one connection and clears them again. The hooks receive
 * plain pointers to the connection and its lists, so the connection must stay alive until
 * UninstallSeriesRouting has run.
 */
#include "plotmere/server/routing/install_routing.h"

#include <memory>

#include "plotmere/core/cache/pair_links.h"
#include "plotmere/core/pairs/pair_updates.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/dialogs/indexes/index_lists_host.h"
#include "plotmere/server/classify_symbol.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/lists/server_index_lists.h"
#include "plotmere/windows/lists/list_source.h"

namespace {

// Owned here because the dialogs are handed only a plain pointer to it.
std::unique_ptr<CServerIndexLists> g_indexLists;

}  // namespace

void InstallSeriesRouting(CServerConnection& connection) {
    SetSeriesRouter(&connection);
    SetServerServices(&connection);
    SetListSource(&connection.GetLists());
    InstallPairUpdates();
    SetSessionSymbolClassifier(&ClassifySymbol);
    g_indexLists =
        std::make_unique<CServerIndexLists>(connection.GetLists(), connection.GetSectorTable());
    dialogs::SetIndexListsHost(g_indexLists.get());
}

void UninstallSeriesRouting() {
    SetSeriesRouter(nullptr);
    SetServerServices(nullptr);
    SetListSource(nullptr);
    SetPairUpdateHook(nullptr);
    SetSessionSymbolClassifier(nullptr);
    // Cleared before the reset below, so the dialogs are not left with a pointer to a destroyed
    // object.
    dialogs::SetIndexListsHost(nullptr);
    g_indexLists.reset();
}
