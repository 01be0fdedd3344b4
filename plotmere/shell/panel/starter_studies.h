#pragma once

class CChartWnd;

// Start-up's first chart, until the user keeps a workspace or a layout of his
// own: a moving average over the prices, then volume and RSI in panes below,
// each at its defaults. A study the factory can't make is left out.
void AddStarterStudies(CChartWnd& chart);
