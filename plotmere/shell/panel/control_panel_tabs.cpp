/*
 * Fills the control panel's bars, keeps the tab and quick-load bars in two tagged files, and
 * handles the commands that edit or show them. Both files go through the same load and save
 * helpers, which agree on a leading format item. The ids on a bar carry meaning: those below
 * kFirstQuickLoadId are built-in template kinds, the rest are quick loads, and resetting and
 * moving tabs rely on that split. LoadTabs has to run before LoadQuickLoads, which may take its
 * buttons from the tab bar. The toggles update m_layout first, then call Layout, then store the
 * setting.
 */
#include <string>

#include "platform/base/profile_store.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/panel/control_panel.h"

using namespace platform::ui;

namespace {

// The first item of both tab files, its value the format.
constexpr int32_t kTagFormat = 100;
constexpr int32_t kFormat = 1000;

// `kind` doubles as the tab's id on the bar, so it must be unique and below kFirstQuickLoadId;
// RestoreDefaultTabs tells built-in tabs from quick loads by that limit alone.
struct BuiltInTab {
    int32_t kind;
    const char* label;
    COLORREF color;
    int32_t tip;
    bool intradayOnly;
};

// The template kinds, in their default order.
constexpr BuiltInTab kBuiltInTabs[] = {
    {3, "SENTIMENT", 0x800080, 111, false}, {14, "BIAS", 0x00FF00, 135, false},
    {12, "SETUPS", 0x00FF00, 112, false},   {13, "TRIGGERS", 0x00FF00, 113, false},
    {1, "TREND", 0x800080, 114, false},     {2, "MOMENTUM", 0x800080, 115, false},
    {8, "VOLUME", 0x800080, 116, false},    {7, "SEASONALITY", 0x800080, 117, false},
    {5, "SECTOR", 0xFFFF99, 118, false},    {4, "GROUP", 0xFFFF99, 119, false},
    {6, "PAIRS", 0xFFFF99, 120, false},     {9, "FUTURES", 0x3366FF, 121, true},
    {11, "TICK", 0x3366FF, 122, true},      {10, "QBB", 0x800080, 123, false},
};
constexpr int32_t kBuiltInValue = 14;

// A positive code is the bar length in minutes, as the labels show; the daily and longer intervals
// use negative codes, so the two ranges can't collide.
struct IntervalTab {
    int32_t code;
    const char* label;
    int32_t tip;
    COLORREF color;
};

constexpr IntervalTab kDailyTabs[] = {
    {-4, "QUARTERLY", 124, 0x7F00},
    {-3, "MONTHLY", 125, 0x9F00},
    {-2, "WEEKLY", 126, 0xBF00},
    {-1, "DAILY", 127, 0xDF00},
};
constexpr IntervalTab kIntradayTabs[] = {
    {150, "150 Minute", 131, 0x7F0000}, {60, "60 Minute", 131, 0x7F0000},
    {30, "30 Minute", 131, 0x9B0000},   {15, "15 Minute", 131, 0xB40000},
    {10, "10 Minute", 131, 0xCD0000},   {5, "5 Minute", 131, 0xE60000},
    {3, "3 Minute", 131, 0xE60000},     {1, "1 Minute", 131, 0xFF0000},
};

// Reads a tab file into the bar: only a file whose first item is the format.
void LoadBarFile(const std::string& path, CQuickLoadBar& bar) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead)) return;
    const CTaggedItem* first = file.ReadItem();
    // Reading the format item here also moves past it, so Load starts at the items that Save wrote
    // after it.
    if (first != nullptr && first->GetTag() == kTagFormat) bar.Load(file);
}

// Through a temporary file, so a failed write keeps the old file.
void SaveBarFile(const std::string& path, CQuickLoadBar& bar) {
    WriteTaggedFileReplacing(path, [&bar](CTaggedFile& file) {
        file.WriteInt(kTagFormat, kFormat);
        bar.Save(file);
    });
}

}  // namespace

bool CControlPanel::HasIntradayService() const {
    return (GetFeedServices() & feed::kServiceBars) != 0;
}

std::string CControlPanel::UserFile(const char* name) const {
    std::string folder = m_userDataFolder;
    // The separator is added only where it is missing: "user" and "user/" both give "user/name".
    // An empty folder gives the bare name, not a path from the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

void CControlPanel::LoadTabs() {
    LoadBarFile(UserFile(kTabsFile), m_tabBar);
    // A missing file, a refused one and one without tabs all end up here with an empty bar.
    if (m_tabBar.GetCount() == 0) AddDefaultTabs();
    m_tabBar.Layout();
}

void CControlPanel::SaveTabs() {
    if (m_tabBar.IsModified()) SaveBarFile(UserFile(kTabsFile), m_tabBar);
}

void CControlPanel::AddDefaultTabs() {
    const bool intraday = HasIntradayService();
    int32_t position = 0;
    for (const BuiltInTab& tab : kBuiltInTabs) {
        if (tab.intradayOnly && !intraday) continue;
        // The position advances only for inserted tabs, so skipped ones leave no gap: without
        // intraday service QBB lands at 11 instead of 13. Counting from 0 also puts the built-in
        // tabs ahead of quick loads still on the bar.
        m_tabBar.Insert(position++, tab.kind, tab.tip, tab.color, tab.label, kBuiltInValue);
    }
}

// A tab file from before a kind existed (or from a feed without intraday
// service) is reset to the defaults: the user's order of the built-in tabs
// is lost, the quick loads are kept.
void CControlPanel::CheckDefaultTabs() {
    const bool intraday = HasIntradayService();
    for (const BuiltInTab& tab : kBuiltInTabs) {
        // Without this test the absent intraday tabs would count as missing, and each check
        // without the service would reset the user's order.
        if (tab.intradayOnly && !intraday) continue;
        if (m_tabBar.FindById(tab.kind) >= 0) continue;
        RestoreDefaultTabs();
        return;
    }
}

void CControlPanel::RestoreDefaultTabs() {
    // The old built-in tabs must go first, because AddDefaultTabs inserts without looking for an
    // existing id. The selected tab may be among them, hence the new selection by kind below.
    m_tabBar.RemoveIdsBelow(kFirstQuickLoadId);
    AddDefaultTabs();
    m_tabBar.SelectById(m_symbols.Kind());
    m_tabBar.Layout();
    Layout();
}

// Quick loads lived on the tab bar once; they move to their own bar the first
// time it has none.
void CControlPanel::LoadQuickLoads() {
    LoadBarFile(UserFile(kQuickLoadsFile), m_quickLoadBar);
    if (m_quickLoadBar.GetCount() == 0) {
        for (int32_t i = 0; i < m_tabBar.GetCount(); ++i) {
            const QuickLoadButton& tab = *m_tabBar.GetButton(i);
            if (tab.id < kFirstQuickLoadId) continue;
            // The button keeps its id. SetItem then supplies the tip text, which for a quick load
            // is its workspace path.
            m_quickLoadBar.Add(tab.id, CQuickLoadBar::kTipFromText, tab.color, tab.label, 0);
            const int32_t added = m_quickLoadBar.GetCount() - 1;
            m_quickLoadBar.SetItem(added, tab.color, tab.label, tab.tipText);
        }
        // Removed only after the loop, so the indexes and the `tab` reference stay valid while the
        // buttons are copied.
        if (m_tabBar.RemoveIdsFrom(kFirstQuickLoadId)) m_tabBar.Layout();
    }
    m_quickLoadBar.Layout();
}

void CControlPanel::SaveQuickLoads() {
    if (m_quickLoadBar.IsModified()) SaveBarFile(UserFile(kQuickLoadsFile), m_quickLoadBar);
}

void CControlPanel::AddIntervalButtons() {
    for (const IntervalTab& tab : kDailyTabs) {
        m_intervalBar.Add(tab.code, tab.tip, tab.color, tab.label, 1);
    }
    if (!HasIntradayService()) return;
    for (const IntervalTab& tab : kIntradayTabs) {
        m_intervalBar.Add(tab.code, tab.tip, tab.color, tab.label, 1);
    }
}

void CControlPanel::AddModeButtons() {
    m_modeBar.Add(kChartsMode, 132, 0x800080, "CHARTS", 0);
    m_modeBar.Add(kReportsMode, 133, 0x800080, "REPORTS", 0);
    m_modeBar.Add(kPanelsMode, 134, 0x808000, "PANELS", 0);
}

void CControlPanel::AddQuickLoad() {
    CDlgQuickLoadTab dialog;
    dialog.Values() = {"New", 0xFF6666, m_workspace.GetPath()};
    if (dialog.DoModal() != dialogs::kIdOk) return;
    const QuickLoadTabValues& values = dialog.Values();
    // Searching from kFirstQuickLoadId keeps the new id out of the built-in kinds' range.
    m_quickLoadBar.Add(m_quickLoadBar.NextFreeId(kFirstQuickLoadId), CQuickLoadBar::kTipFromText,
                       values.color, values.label, 0);
    const int32_t added = m_quickLoadBar.GetCount() - 1;
    m_quickLoadBar.SetItem(added, values.color, values.label, values.workspace);
    SaveQuickLoads();
    // The call is a toggle, so it may run only while the bar is hidden; otherwise adding a quick
    // load would hide the bar.
    if (!m_showQuickLoads) ToggleQuickLoads();
    Layout();
}

void CControlPanel::EditQuickLoad() {
    const QuickLoadButton* button = m_quickLoadBar.GetButton(m_menuQuickLoad);
    if (button == nullptr) return;
    CDlgQuickLoadTab dialog;
    // The tip text goes into the dialog's workspace field and comes back from it through SetItem.
    dialog.Values() = {button->label, button->color, button->tipText};
    if (dialog.DoModal() != dialogs::kIdOk) return;
    const QuickLoadTabValues& values = dialog.Values();
    m_quickLoadBar.SetItem(m_menuQuickLoad, values.color, values.label, values.workspace);
    SaveQuickLoads();
}

void CControlPanel::RemoveQuickLoad() {
    if (m_quickLoadBar.GetButton(m_menuQuickLoad) == nullptr) return;
    m_quickLoadBar.RemoveAt(m_menuQuickLoad);
    // The index now belongs to the next button or to none; clearing it keeps a repeated command
    // from removing a neighbour.
    m_menuQuickLoad = -1;
    SaveQuickLoads();
    Layout();
}

void CControlPanel::ToggleQuickLoads() {
    m_showQuickLoads = !m_showQuickLoads;
    m_quickLoadBar.ShowWindow(m_showQuickLoads);
    if (m_showQuickLoads) {
        // Measured before UpdateTopBand, which adds this height to the band. A button 20 high with
        // a margin of 3 gives 26.
        m_layout.quickLoadBarHeight =
            m_quickLoadBar.GetButtonSize().cy + 2 * m_quickLoadBar.GetMargin();
    }
    m_layout.UpdateTopBand(m_showQuickLoads, m_singleTabLine);
    Layout();
    m_profile.SetInt(kSettingsSection, "SHOWQUICKLOADS", m_showQuickLoads ? 1 : 0);
}

void CControlPanel::ToggleSingleTabLine() {
    m_singleTabLine = !m_singleTabLine;
    m_layout.UpdateTopBand(m_showQuickLoads, m_singleTabLine);
    Layout();
    m_profile.SetInt(kSettingsSection, "SINGLETABLINE", m_singleTabLine ? 1 : 0);
}

void CControlPanel::ToggleTradeWindow() {
    if ((GetFeedServices() & feed::kServiceTradeWindow) == 0) return;
    m_showTradeWindow = !m_showTradeWindow;
    if (m_tradeWindow) {
        m_tradeWindow.Show(m_showTradeWindow);
        // Fitted only when the window appears; hiding it leaves the tree at its current height.
        // Layout has to follow, since it is what moves the windows.
        if (m_showTradeWindow) m_layout.FitTreeAboveTradeWindow(GetClientRect().Height());
    }
    Layout();
    m_profile.SetInt(kSettingsSection, "SHOWTRADEWND", m_showTradeWindow ? 1 : 0);
}
