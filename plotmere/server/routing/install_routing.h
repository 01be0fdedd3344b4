#pragma once

class CServerConnection;

// Makes the connection the program's series router (SetSeriesRouter) and
// its server services (SetServerServices), keeps pair series computed from
// their legs (InstallPairUpdates), and lets sessions match symbols by kind
// (SetSessionSymbolClassifier with ClassifySymbol). Start-up calls it once,
// on the interface thread, after making the connection and before any
// window asks for a series; UninstallSeriesRouting, which undoes all four,
// before the connection goes.
void InstallSeriesRouting(CServerConnection& connection);
void UninstallSeriesRouting();
