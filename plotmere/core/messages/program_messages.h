#pragma once

#include <cstdint>

// The program's own window messages (from 0x8000 up) and the codes in their
// parameters. Their numbers are the ones saved layouts, peers and every
// window's handler agree on; the platform only carries them.
inline constexpr uint32_t kWmEditEnter = 0x8004;       // notifying edit -> owner: Enter
inline constexpr uint32_t kWmEditTab = 0x8005;         // notifying edit -> owner: Tab
inline constexpr uint32_t kWmReportToChart = 0x8006;   // report window -> chart, wParam 4-7
inline constexpr uint32_t kWmComboSelChange = 0x8007;  // notifying combo -> owner
inline constexpr uint32_t kWmChartNotify = 0x8008;     // panes, scales, data window -> chart
inline constexpr uint32_t kWmViewBroadcast = 0x8009;   // control panel -> every view
inline constexpr uint32_t kWmServerNumbers = 0x800A;  // server connection -> its watchers, wParam 1
inline constexpr uint32_t kWmFrameTitle = 0x800B;     // chart -> frame, wParam 1
inline constexpr uint32_t kWmIndexTicker = 0x8010;    // index ticker update
inline constexpr uint32_t kWmCellEditDone = 0x802A;   // in-place cell editor finished
inline constexpr uint32_t kWmUpgradeDownload = 0x8032;  // download worker -> its dialog
inline constexpr uint32_t kWmConnection = 0x81F4;       // server connection and feed status
inline constexpr uint32_t kWmSeriesUpdate = 0x81F5;     // series cache -> client windows
inline constexpr uint32_t kWmListNotify = 0x81F6;       // list notifications

// wParam of kWmConnection from the server connection.
inline constexpr uint32_t kConnectionLoggedOn = 1;  // lParam: 1 current, 2 newer, 3 unsupported
inline constexpr uint32_t kConnectionRefused = 2;
inline constexpr uint32_t kConnectionLost = 3;  // or logged out
inline constexpr uint32_t kConnectionServerMessage = 4;
inline constexpr uint32_t kConnectionNoData = 5;  // lParam: a global atom of the symbol
inline constexpr uint32_t kConnectionForcedExit = 6;
inline constexpr uint32_t kConnectionIndexListsLoaded = 7;
inline constexpr uint32_t kConnectionTimedOut = 8;
inline constexpr uint32_t kConnectionHeartbeat = 9;
// From the data feed's status callback: statuses 1 (connected), 2 (closed),
// 101 and 102.
inline constexpr uint32_t kConnectionFeedUp = 11;
inline constexpr uint32_t kConnectionFeedDown = 12;
inline constexpr uint32_t kConnectionFeed101 = 13;
inline constexpr uint32_t kConnectionFeed102 = 14;
inline constexpr uint32_t kConnectionUseFeedHistory = 15;  // lParam: the series-cache entry
// No server of the list could be reached for a logon.
inline constexpr uint32_t kConnectionNoServer = 16;
// A reply broke the protocol; the connection's status text says how.
inline constexpr uint32_t kConnectionServerError = 17;
// The proxy has something to tell the user; PopProxyNotice gives the text.
inline constexpr uint32_t kConnectionProxyNotice = 18;

// wParam of kWmViewBroadcast, the workspace's notice to every view.
inline constexpr uint32_t kBroadcastApplySymbol = 1;  // take the current symbol
inline constexpr uint32_t kBroadcastReportList = 3;   // lParam: a member list's id
inline constexpr uint32_t kBroadcastCrosshairs = 4;   // lParam: 0 off, 1 on
inline constexpr uint32_t kBroadcastDataWindow = 5;   // lParam: 0 off, 1 on

// wParam of kWmFrameTitle: the view's window text becomes the frame's title.
inline constexpr uint32_t kFrameTitleFromView = 1;

// wParam of kWmSeriesUpdate; lParam is the series.
inline constexpr uint32_t kSeriesLoaded = 1;
inline constexpr uint32_t kSeriesReloaded = 2;
inline constexpr uint32_t kSeriesFailed = 3;
inline constexpr uint32_t kSeriesRerequest = 4;
inline constexpr uint32_t kSeriesRelease = 5;
inline constexpr uint32_t kSeriesLastBarChanged = 6;
inline constexpr uint32_t kSeriesNewBar = 7;
inline constexpr uint32_t kSeriesTitleChanged = 8;
