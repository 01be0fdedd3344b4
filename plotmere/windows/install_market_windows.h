#pragma once

// Makes the market windows' kinds of view known to the workspace, so its
// frames (and "New Quote Sheet", "New Level 2") can make them: the level-2
// window (kind 8) and the quote sheet (kind 9); and gives charts their
// snapshot panel and their report windows (CreateReportWnd).
// The program calls it once at start-up; InstallChildViewKind with an empty
// entry takes a kind back.
void InstallMarketWindows();
