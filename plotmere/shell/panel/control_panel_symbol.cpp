#include <cctype>
#include <string>
#include <utility>

#include "platform/base/profile_store.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/server/classify_symbol.h"
#include "plotmere/shell/panel/control_panel.h"

using namespace platform::ui;

namespace {

constexpr const char* kMruSection = "SymbolMRU";
constexpr int32_t kFutureClass = 2;

std::string MruKey(int32_t number) {
    return "Sym " + std::to_string(number);
}

// A symbol begins with a letter, or with '$' for an index.
bool StartsSymbol(char typed) {
    return std::isalpha(static_cast<unsigned char>(typed)) != 0 || typed == '$';
}

}  // namespace

bool CControlPanel::LoadKind(int32_t kind) {
    return m_workspace.LoadTemplate(kind, m_current.interval, m_current.allSessions);
}

// A pair ('#') wants the PAIRS kind and a future the FUTURES kind, unless the
// settings say to leave the kind alone.
bool CControlPanel::WantsKind(const std::string& symbol, int32_t kind) const {
    if (symbol.empty() || m_kind == kind) return false;
    const WorkspaceSettings& settings = m_workspace.Settings();
    if (kind == kKindPairs) return symbol[0] == '#' && settings.ignorePairs == 0;
    return settings.ignoreFutures == 0 && ClassifySymbol(symbol) == kFutureClass &&
           (GetFeedServices() & feed::kServiceBars) != 0;
}

void CControlPanel::SetCurrentSymbol(const std::string& symbol) {
    m_current.symbol = symbol;
    for (const int32_t kind : {kKindPairs, kKindFutures}) {
        if (!WantsKind(symbol, kind) || !LoadKind(kind)) continue;
        m_kind = kind;
        m_tabBar.SelectById(kind);
        break;
    }
    ApplyCurrentSymbol();
}

void CControlPanel::ApplyCurrentSymbol() {
    if (m_current.symbol.empty()) return;
    if (m_current.symbol != m_appliedSymbol)
        m_previousSymbol = std::exchange(m_appliedSymbol, m_current.symbol);
    SetMode(kChartsMode);
    if (m_symbolEdit.IsCreated()) {
        m_symbolEdit.SetWindowText(m_current.symbol);
        m_symbolEdit.SendMessage(kEmSetSel, 0, -1);
        m_symbolEdit.SendMessage(kEmScrollCaret);
    }
    if (m_kind == kKindPairs && m_current.symbol[0] == '#') {
        m_workspace.LoadPairLegs();
        return;
    }
    m_workspace.BroadcastToViews(kBroadcastApplySymbol, 0);
    if (m_tradeWindow) m_tradeWindow.SetSymbol(m_current.symbol);
}

void CControlPanel::StartSymbolEntry(char typed) {
    if (!StartsSymbol(typed) || !m_symbolEdit.IsCreated()) return;
    SetFocus(m_symbolEdit);
    m_symbolEdit.SetWindowText(std::string(1, typed));
    m_symbolEdit.SendMessage(kEmSetSel, 1, 1);
    m_symbolEdit.SendMessage(kEmScrollCaret);
}

void CControlPanel::ForgetUnknownSymbol(const std::string& symbol) {
    for (int32_t i = m_symbolBox.GetCount() - 1; i >= 0; --i) {
        if (m_symbolBox.GetLBText(i) == symbol) m_symbolBox.DeleteString(i);
    }
    // Two unknown symbols in a row: the first was never shown either.
    if (m_previousSymbol == symbol) m_previousSymbol.clear();
    if (symbol != m_current.symbol || m_previousSymbol.empty()) return;
    m_current.symbol = m_previousSymbol;
    ApplyCurrentSymbol();
}

void CControlPanel::ApplySymbolEntry() {
    StopAutoRun();
    m_current.symbol = m_symbolBox.GetText();
    const int32_t interval = ParseInterval(m_intervalBox.GetText().c_str());
    m_current.allSessions = m_allBox.GetCheck();
    m_intervalBar.SelectById(interval);
    if (WantsKind(m_current.symbol, kKindFutures)) {
        m_current.interval = interval;
        if (LoadKind(kKindFutures)) {
            m_kind = kKindFutures;
            m_tabBar.SelectById(m_kind);
        }
    } else if (interval != m_current.interval) {
        const int32_t old = m_current.interval;
        m_current.interval = interval;
        // A kind that can't be had at the new interval keeps its charts; the
        // bar shows the old interval, the entry keeps the new one.
        if (IsBuiltInKind() && !LoadKind(m_kind)) m_intervalBar.SelectById(old);
    }
    ApplyCurrentSymbol();
    PostMessage(panel_msg::kHistoryUpdate);
}

void CControlPanel::SelectIntervalTab(int32_t code) {
    if (code != m_current.interval) {
        const int32_t old = m_current.interval;
        m_current.interval = code;
        if (IsBuiltInKind() && !LoadKind(m_kind)) {
            m_current.interval = old;
            m_intervalBar.SelectById(old);
            return;
        }
    }
    std::string text;
    FormatInterval(code, text);
    m_intervalEdit.SetWindowText(text);
    m_intervalEdit.SendMessage(kEmSetSel, 0, -1);
    ApplyCurrentSymbol();
}

void CControlPanel::OnAllClicked() {
    const int32_t all = m_allBox.GetCheck();
    if (all != m_current.allSessions) {
        const int32_t old = m_current.allSessions;
        m_current.allSessions = all;
        if (IsBuiltInKind() && !LoadKind(m_kind)) {
            m_current.allSessions = old;
            return;
        }
    }
    ApplyCurrentSymbol();
}

void CControlPanel::SelectTemplateKind(int32_t id) {
    StopAutoRun();
    if (id != m_kind) {
        if (!LoadKind(id)) {
            m_tabBar.SelectById(m_kind);
            return;
        }
        m_kind = id;
        m_quickLoadBar.SelectById(0);
        ApplyCurrentSymbol();
        Invalidate();
    }
    SetMode(kChartsMode);
}

void CControlPanel::SelectQuickLoad(int32_t id) {
    StopAutoRun();
    if (id != m_kind) {
        const QuickLoadButton* button = m_quickLoadBar.GetButton(m_quickLoadBar.FindById(id));
        if (button == nullptr || !m_workspace.OpenWorkspaceFile(button->tipText)) {
            m_quickLoadBar.SelectById(m_kind);
            m_tabBar.SelectById(m_kind);
            return;
        }
        m_tabBar.SelectById(0);
        m_kind = id;
        ApplyCurrentSymbol();
        Invalidate();
    }
    SetMode(kChartsMode);
}

bool CControlPanel::SelectKindForList(int32_t kind) {
    StopAutoRun();
    if (kind != m_kind) {
        if (!LoadKind(kind)) return false;
        m_kind = kind;
        Invalidate();
        m_tabBar.SelectById(kind);
        m_quickLoadBar.SelectById(0);
    }
    SetMode(kChartsMode);
    return true;
}

void CControlPanel::OnEditEnter(WPARAM edit) {
    if (auto* window = Window::FromHandle(static_cast<WindowHandle>(edit))) {
        window->SendMessage(kEmSetSel, 0, -1);
    }
    ApplySymbolEntry();
}

void CControlPanel::OnEditTab(WPARAM edit) {
    const auto from = static_cast<WindowHandle>(edit);
    if (from == m_symbolEdit.GetHandle()) {
        SetFocus(m_intervalEdit);
    } else if (from == m_intervalEdit.GetHandle()) {
        SetFocus(m_allBox);
    }
}

void CControlPanel::LoadSymbolMru() {
    m_historyLength = static_cast<int32_t>(m_profile.GetInt(kMruSection, "Count").value_or(30));
    for (int32_t i = 1; i <= m_historyLength; ++i) {
        const std::string symbol = m_profile.GetString(kMruSection, MruKey(i)).value_or("");
        if (!symbol.empty()) m_symbolBox.AddString(symbol);
    }
}

// The newest first; an entry keeps at most Count - 1 after an insertion.
void CControlPanel::AddToSymbolMru() {
    const std::string& symbol = m_current.symbol;
    if (symbol.empty()) return;
    int32_t found = -1;
    for (int32_t i = 0; i < m_symbolBox.GetCount(); ++i) {
        if (m_symbolBox.GetLBText(i) == symbol) {
            found = i;
            break;
        }
    }
    if (found != 0) {
        if (found > 0) m_symbolBox.DeleteString(found);
        m_symbolBox.InsertString(0, symbol);
        while (found < 0 && m_symbolBox.GetCount() >= m_historyLength &&
               m_symbolBox.GetCount() > 1) {
            m_symbolBox.DeleteString(m_symbolBox.GetCount() - 1);
        }
    }
    m_symbolEdit.SetWindowText(symbol);
    m_symbolEdit.SendMessage(kEmSetSel, 0, -1);
}

void CControlPanel::SaveSymbolMru() {
    m_profile.SetInt(kMruSection, "Count", m_historyLength);
    const int32_t count = m_symbolBox.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        m_profile.SetString(kMruSection, MruKey(i + 1), m_symbolBox.GetLBText(i));
    }
    for (int32_t i = count + 1; i <= m_historyLength; ++i)
        m_profile.RemoveKey(kMruSection, MruKey(i));
}
