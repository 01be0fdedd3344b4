#pragma once

// Makes `CChartWnd` the view of every chart frame (kind 1), so the workspace
// can open charts. The shell calls it at start-up; a test that installs
// another view for the kind puts its own entry back when it ends.
void InstallChartView();
