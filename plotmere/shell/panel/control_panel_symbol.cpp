#include <cctype>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core_ui/notices/symbol_not_found.h"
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

// A pair ('#') wants the PAIRS kind and a future the FUTURES kind, unless the
// settings say to leave the kind alone.
int32_t CControlPanel::KindWanted(const std::string& symbol) const {
    if (symbol.empty()) return 0;
    const WorkspaceSettings& settings = m_workspace.Settings();
    int32_t kind = 0;
    if (symbol[0] == '#') {
        if (settings.ignorePairs == 0) kind = kKindPairs;
    } else if (settings.ignoreFutures == 0 && ClassifySymbol(symbol) == kFutureClass &&
               (GetFeedServices() & feed::kServiceBars) != 0) {
        kind = kKindFutures;
    }
    return kind != m_symbols.Kind() ? kind : 0;
}

void CControlPanel::SelectKindForSymbol(int32_t kind) {
    if (m_symbols.SelectKind(kind) == CSymbolFlow::KindChange::kChanged) m_tabBar.SelectById(kind);
}

void CControlPanel::SetCurrentSymbol(const std::string& symbol) {
    if (RefuseSymbol(symbol)) return;
    m_symbols.Current().symbol = symbol;
    if (const int32_t kind = KindWanted(symbol)) SelectKindForSymbol(kind);
    ApplyCurrentSymbol();
}

void CControlPanel::ApplyCurrentSymbol() {
    if (!m_symbols.MarkShown()) return;
    const CurrentSymbol& current = m_symbols.Current();
    SetMode(kChartsMode);
    ShowCurrentSymbolInBox();
    if (m_symbols.Kind() == kKindPairs && current.symbol[0] == '#') {
        m_workspace.LoadPairLegs();
        return;
    }
    m_workspace.BroadcastToViews(kBroadcastApplySymbol, 0);
    if (m_tradeWindow) m_tradeWindow.SetSymbol(current.symbol);
}

void CControlPanel::ShowCurrentSymbolInBox() {
    if (!m_symbolEdit.IsCreated()) return;
    m_symbolEdit.SetWindowText(m_symbols.Current().symbol);
    m_symbolEdit.SendMessage(kEmSetSel, 0, -1);
    m_symbolEdit.SendMessage(kEmScrollCaret);
}

// The router refuses a symbol no request can carry, so nobody could ever
// have data for it: it is told as an unknown one, and the box shows the
// current symbol again. Not made current, it reaches no chart, history or
// workspace.
bool CControlPanel::RefuseSymbol(const std::string& symbol) {
    if (!IsRefusedSymbol(symbol)) return false;
    ShowCurrentSymbolInBox();
    TellSymbolNotFound(symbol);
    return true;
}

// The symbol goes first, so that once the message is up the box already
// shows what the charts show.
void CControlPanel::TellSymbolNotFound(const std::string& symbol) {
    ForgetUnknownSymbol(symbol);
    TellSymbolNotFoundLater(symbol);
}

void CControlPanel::StartSymbolEntry(char typed) {
    if (!StartsSymbol(typed) || !m_symbolEdit.IsCreated()) return;
    SetFocus(m_symbolEdit);
    m_symbolEdit.SetWindowText(std::string(1, typed));
    m_symbolEdit.SendMessage(kEmSetSel, 1, 1);
    m_symbolEdit.SendMessage(kEmScrollCaret);
}

void CControlPanel::ForgetUnknownSymbol(const std::string& symbol) {
    const std::string unknown = PairWithLeg(symbol);
    for (int32_t i = m_symbolBox.GetCount() - 1; i >= 0; --i) {
        const std::string entry = m_symbolBox.GetLBText(i);
        if (entry == symbol || entry == unknown) m_symbolBox.DeleteString(i);
    }
    if (m_symbols.ForgetUnknown(unknown)) ApplyCurrentSymbol();
}

// The servers name the leg they have no data for, never the pair: a pair
// over an unknown leg can't be charted, so it is as unknown as the leg.
std::string CControlPanel::PairWithLeg(const std::string& leg) {
    if (m_pairs == nullptr) return leg;
    for (const std::string& candidate : {m_symbols.Current().symbol, m_symbols.PreviousSymbol()}) {
        if (candidate.empty() || candidate.front() != '#') continue;
        const CPairSeries* pair = m_pairs->GetAt(m_pairs->FindPair(candidate));
        if (pair == nullptr) continue;
        for (const auto* legs : {&pair->longLegs, &pair->shortLegs}) {
            for (const CPairLeg& named : *legs) {
                if (named.symbol == leg) return candidate;
            }
        }
    }
    return leg;
}

void CControlPanel::ApplySymbolEntry() {
    StopAutoRun();
    const std::string typed = m_symbolBox.GetText();
    if (RefuseSymbol(typed)) return;
    CurrentSymbol& current = m_symbols.Current();
    const int32_t interval = ParseInterval(m_intervalBox.GetText().c_str());
    // A pair's or a future's kind loads at the interval typed with it.
    const int32_t kind = KindWanted(typed);
    if (kind != 0) {
        current.interval = interval;
    } else if (!m_symbols.ChangeInterval(interval)) {
        // As on the interval tabs: a reload the user cancels, or that can't
        // be had, leaves everything as it was.
        ShowCurrentSymbolInBox();
        ShowCurrentInterval();
        return;
    }
    current.symbol = typed;
    current.allSessions = m_allBox.GetCheck();
    ShowCurrentInterval();
    if (kind != 0) SelectKindForSymbol(kind);
    ApplyCurrentSymbol();
    PostMessage(panel_msg::kHistoryUpdate);
}

// The bar and the box show the interval the charts use, the box as the
// charts name it ("7x" typed reads as 7).
void CControlPanel::ShowCurrentInterval() {
    const int32_t interval = m_symbols.Current().interval;
    m_intervalBar.SelectById(interval);
    std::string text;
    FormatInterval(interval, text);
    m_intervalEdit.SetWindowText(text);
}

void CControlPanel::SelectIntervalTab(int32_t code) {
    if (!m_symbols.ChangeInterval(code)) {
        m_intervalBar.SelectById(m_symbols.Current().interval);
        return;
    }
    std::string text;
    FormatInterval(code, text);
    m_intervalEdit.SetWindowText(text);
    m_intervalEdit.SendMessage(kEmSetSel, 0, -1);
    ApplyCurrentSymbol();
}

void CControlPanel::OnAllClicked() {
    if (m_symbols.ChangeAllSessions(m_allBox.GetCheck())) ApplyCurrentSymbol();
}

void CControlPanel::SelectTemplateKind(int32_t id) {
    StopAutoRun();
    switch (m_symbols.SelectKind(id)) {
        case CSymbolFlow::KindChange::kRefused:
            m_tabBar.SelectById(m_symbols.Kind());
            return;
        case CSymbolFlow::KindChange::kChanged:
            m_quickLoadBar.SelectById(0);
            ApplyCurrentSymbol();
            Invalidate();
            break;
        case CSymbolFlow::KindChange::kSame:
            break;
    }
    SetMode(kChartsMode);
}

void CControlPanel::SelectQuickLoad(int32_t id) {
    StopAutoRun();
    if (id != m_symbols.Kind()) {
        const QuickLoadButton* button = m_quickLoadBar.GetButton(m_quickLoadBar.FindById(id));
        if (button == nullptr || !m_workspace.OpenWorkspaceFile(button->tipText)) {
            m_quickLoadBar.SelectById(m_symbols.Kind());
            m_tabBar.SelectById(m_symbols.Kind());
            return;
        }
        m_tabBar.SelectById(0);
        m_symbols.SetKind(id);
        ApplyCurrentSymbol();
        Invalidate();
    }
    SetMode(kChartsMode);
}

bool CControlPanel::SelectKindForList(int32_t kind) {
    StopAutoRun();
    const CSymbolFlow::KindChange change = m_symbols.SelectKind(kind);
    if (change == CSymbolFlow::KindChange::kRefused) return false;
    if (change == CSymbolFlow::KindChange::kChanged) {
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
        // An older build kept symbols the router refuses.
        if (!symbol.empty() && !IsRefusedSymbol(symbol)) m_symbolBox.AddString(symbol);
    }
}

// The newest first; an entry keeps at most Count - 1 after an insertion.
void CControlPanel::AddToSymbolMru() {
    const std::string& symbol = m_symbols.Current().symbol;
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
