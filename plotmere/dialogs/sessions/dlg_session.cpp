/*
 * Declares the dialog that edits one CTradingSession, whose start and end are each one count of
 * seconds but appear as separate hour and minute edits. The time accessors split the count for
 * display and rebuild it on writing, each replacing its own half and keeping the other. The
 * automatic kind is shifted by one to make room for "None" in the list. OnInitDone then closes the
 * identifying fields of the "Default" session.
 */
#include "plotmere/dialogs/sessions/dlg_session.h"

#include <algorithm>
#include <string>
#include <vector>

#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

namespace {

constexpr dialogs::Range kHours{0, 23};
constexpr dialogs::Range kMinutes{0, 59};

// "None" for no automatic kind, then the kinds in their order: an index is
// the kind + 1.
std::vector<std::string> AutoTypeItems() {
    std::vector<std::string> items{"None"};
    // Stops at the first kind without a text, so the kinds must run without gaps, and index = kind
    // + 1 holds only while kKindStock is 0.
    for (int32_t kind = kKindStock; SymbolKindText(kind) != nullptr; ++kind) {
        items.emplace_back(SymbolKindText(kind));
    }
    return items;
}

int32_t HourOf(int32_t seconds) {
    // The clamp makes a negative time read as hour 0; 34200 gives 9.
    return std::max(seconds, 0) / 3600;
}

int32_t MinuteOf(int32_t seconds) {
    // What is left of the hour, in whole minutes: 34200 % 3600 is 1800, which gives 30.
    return std::max(seconds, 0) % 3600 / 60;
}

// An hour and a minute edit with their spins on one row.
dialogs::decl::Controls Time(const std::string& label, int32_t hour, int32_t hourSpin,
                             int32_t minute, int32_t minuteSpin) {
    using namespace dialogs::decl;
    return {IntEdit(hour, label, kHours), Spin(hourSpin, hour, kHours),
            Beside(IntEdit(minute, ":", kMinutes), hour),
            Beside(Spin(minuteSpin, minute, kMinutes), hour)};
}

// The hour and minute edits of the session's start or end (`time`); seconds
// past the minute are not kept.
std::vector<dialogs::Binding<CTradingSession>> TimeBindings(int32_t hourId, int32_t minuteId,
                                                            int32_t CTradingSession::*time) {
    // The lambdas copy the member pointer, since they are used after this function has returned.
    return {dialogs::BindAccessors<int32_t, CTradingSession>(
                hourId, [time](const CTradingSession& s) { return HourOf(s.*time); },
                [time](CTradingSession& s, int32_t hour) {
                    // With 34200 (9:30), writing hour 10 gives 36000 + 30 * 60 = 37800, which is
                    // 10:30.
                    s.*time = hour * 3600 + MinuteOf(s.*time) * 60;
                }),
            dialogs::BindAccessors<int32_t, CTradingSession>(
                minuteId, [time](const CTradingSession& s) { return MinuteOf(s.*time); },
                [time](CTradingSession& s, int32_t minute) {
                    s.*time = HourOf(s.*time) * 3600 + minute * 60;
                })};
}

std::vector<dialogs::Binding<CTradingSession>> SessionBindings() {
    // For the type, a negative kind shows as index 0, and index 0 is stored as -1.
    std::vector<dialogs::Binding<CTradingSession>> bindings{
        dialogs::Bind(CDlgSession::kIdName, &CTradingSession::name),
        dialogs::Bind(CDlgSession::kIdAutoSymbol, &CTradingSession::autoSymbol),
        dialogs::BindAccessors<int32_t, CTradingSession>(
            CDlgSession::kIdAutoType,
            [](const CTradingSession& s) { return s.autoType < 0 ? 0 : s.autoType + 1; },
            [](CTradingSession& s, int32_t index) { s.autoType = index - 1; })};
    for (auto& b : TimeBindings(CDlgSession::kIdStartHour, CDlgSession::kIdStartMinute,
                                &CTradingSession::start)) {
        bindings.push_back(std::move(b));
    }
    for (auto& b :
         TimeBindings(CDlgSession::kIdEndHour, CDlgSession::kIdEndMinute, &CTradingSession::end)) {
        bindings.push_back(std::move(b));
    }
    return bindings;
}

}  // namespace

const dialogs::DialogDecl& CDlgSession::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Session",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(kIdName, "Name:")},
              Time("Start Time:", kIdStartHour, kIdStartHourSpin, kIdStartMinute,
                   kIdStartMinuteSpin),
              Time("End Time:", kIdEndHour, kIdEndHourSpin, kIdEndMinute, kIdEndMinuteSpin),
              InGroup("Auto Values", {TextEdit(kIdAutoSymbol, "Symbol:"),
                                      DropList(kIdAutoType, "Type:", AutoTypeItems())}),
              OkCancel()}),
        {}};
    return decl;
}

CDlgSession::CDlgSession() : BoundDialog(Declaration(), SessionBindings()) {}

void CDlgSession::OnInitDone() {
    // The name is tested once, when the dialog opens, so what is typed later doesn't change which
    // fields are open.
    const bool named = Values().name != "Default";
    for (const int32_t id : {kIdName, kIdAutoSymbol, kIdAutoType}) Controls().Enable(id, named);
}
