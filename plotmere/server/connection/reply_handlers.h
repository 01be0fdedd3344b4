#pragma once

#include <string_view>

#include "plotmere/server/protocol/data_block.h"
#include "plotmere/server/protocol/text_body.h"

// What the connection's receiver hands on to the series side: the data
// answers and the logon that calls for their requests again. Every call comes
// on the receiver thread. The connection counts each answer's completion
// itself (also for ids nobody holds any more), so a handler only stores.
class ServerDataHandler {
public:
    virtual ~ServerDataHandler() = default;
    // One block of DSB, XID, XSID, XGID, XS2K, XC2K, XG2K or XSEA.
    virtual void OnDataBlock(std::string_view code, const DataBlock& block) = 0;
    // XGS (symbol information) and XQD (squeeze data).
    virtual void OnDataText(std::string_view code, const ListBody& body) = 0;
    // After an accepted logon: the requests of every cached series go out
    // again.
    virtual void OnLoggedOn() = 0;
};

// The same for the list side: directories, lists and report definitions.
class ServerListHandler {
public:
    virtual ~ServerListHandler() = default;
    // XRD, XRND, XRL, XSL, XYL, XGL, XIL, XICL and XEL.
    virtual void OnListText(std::string_view code, const ListBody& body) = 0;
    // After an accepted logon: every list again when `reloadAll` (the
    // connection was re-made without a server list), else the lists that
    // were loaded before.
    virtual void OnLoggedOn(bool reloadAll) = 0;
};
