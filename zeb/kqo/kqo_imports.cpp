/*
 * Fills the table of KQOAPI functions on first use and hands out that same constant table
 * afterwards.
 */
#include "zeb/kqo/kqo_imports.h"

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/dictionary_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/request_exports.h"

namespace zeb {

const KqoImports& LibraryImports() {
    // Filled by position: disconnect and stopall share a signature, so swapping them would still
    // compile.
    static const KqoImports imports{
        kqo_load_datadictx, kqo_connect,        kqo_disconnect, kqo_identify,
        kqo_setuser,        kqo_getsocket,      kqo_sizeof_nextmsg, kqo_rcvdata,
        kqo_stopall,        kqo_stopmntr,       kqo_getheaderx, kqo_tickmntrx,
        kqo_fullgethistory, kqo_gettimeseriesx,
    };
    return imports;
}

}  // namespace zeb
