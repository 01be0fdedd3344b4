#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuoteQvlValues {
    int32_t line = 0;      // index into the value-line list
    std::string interval;  // never "*"
    int32_t colorAbove = 0;
    platform::ui::COLORREF aboveColor = 0;
    int32_t colorBelow = 0;
    platform::ui::COLORREF belowColor = 0;
};

// "Quenlor Value Lines (QVL)" of a quote column. Picking another line sets the
// colour checks and the interval that suit it; only the intraday lines let
// the user choose the interval.
class CDlgPropQuoteQVL final : public dialogs::BoundDialog<QuoteQvlValues> {
public:
    static constexpr int32_t IDD = 1568;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQVL();

protected:
    void OnInitDone() override;
    void OnChanged(int32_t id) override;

private:
    void TakeLine(int32_t line);

    int32_t m_line = -1;
};
