#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "plotmere/charts/view/view_services.h"

// The control panel's current symbol, interval, "All" flag and template
// kind, and how they change: a kind, interval or "All" change that needs a
// template loads it first and is refused when it can't be had. It also
// remembers the symbol the views were last told to show and the one before
// it, which an unknown symbol falls back to. No windows: the panel shows
// what it decides.
class CSymbolFlow {
public:
    // Loads the kind's template at the interval and "All" flag; false when
    // it can't be had.
    using TemplateLoader = std::function<bool(int32_t kind, int32_t interval, int32_t allSessions)>;
    // Kinds from here on are quick loads, not built-in templates.
    static constexpr int32_t kFirstQuickLoadId = 100;

    explicit CSymbolFlow(TemplateLoader loader) : m_loader(std::move(loader)) {}

    CurrentSymbol& Current() { return m_current; }
    const CurrentSymbol& Current() const { return m_current; }
    int32_t Kind() const { return m_kind; }
    // A kind shown without loading its template (a quick load opened, none).
    void SetKind(int32_t kind) { m_kind = kind; }
    bool IsBuiltInKind() const { return m_kind >= 1 && m_kind < kFirstQuickLoadId; }
    // The kind's template at the current interval and "All" flag.
    bool LoadKind(int32_t kind) const;

    enum class KindChange { kSame, kChanged, kRefused };
    // The kind becomes current once its template is loaded; kRefused, and
    // the kind as it was, when it can't be.
    KindChange SelectKind(int32_t kind);
    // A new interval (or "All" flag) reloads a built-in kind's template at
    // it; false, and the value as it was, when that can't be had.
    bool ChangeInterval(int32_t interval);
    bool ChangeAllSessions(int32_t allSessions);

    // The current symbol is being shown: the shown one before it (when it
    // differs) becomes the previous. False, and nothing changed, without a
    // current symbol.
    bool MarkShown();
    // Nobody has data for the symbol: it is no longer the previous one, and
    // when it is current and another was shown before it, that one is
    // current again (true: the caller shows it).
    bool ForgetUnknown(const std::string& symbol);
    const std::string& ShownSymbol() const { return m_shownSymbol; }
    const std::string& PreviousSymbol() const { return m_previousSymbol; }

private:
    bool ChangeLoaded(int32_t CurrentSymbol::*setting, int32_t value);

    TemplateLoader m_loader;
    CurrentSymbol m_current;
    int32_t m_kind = 0;
    // The symbol the views were last told to show, and the one before it.
    std::string m_shownSymbol;
    std::string m_previousSymbol;
};
