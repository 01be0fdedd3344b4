#include "plotmere/windows/quotes/column_dialogs.h"

namespace {

CColumnDialogs* g_dialogs = nullptr;

}  // namespace

void SetColumnDialogs(CColumnDialogs* dialogs) {
    g_dialogs = dialogs;
}

CColumnDialogs& GetColumnDialogs() {
    static CColumnDialogs cancelling;
    return g_dialogs != nullptr ? *g_dialogs : cancelling;
}
