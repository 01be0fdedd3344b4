#pragma once

class CServerConnection;

// Makes the connection the program's series router (SetSeriesRouter) and
// its server services (SetServerServices) and the report windows' list
// source (SetListSource with its lists), keeps pair series computed from
// their legs (InstallPairUpdates), and lets sessions match symbols by kind
// (SetSessionSymbolClassifier with ClassifySymbol), and gives the "Indexes"
// dialog the connection's index lists and sectors (SetIndexListsHost with a
// CServerIndexLists). Start-up calls it once, on the interface thread, after
// making the connection and before any window asks for a series;
// UninstallSeriesRouting, which undoes all of it, before the connection goes.
void InstallSeriesRouting(CServerConnection& connection);
void UninstallSeriesRouting();
