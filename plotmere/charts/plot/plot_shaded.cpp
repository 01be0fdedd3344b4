#include "plotmere/charts/plot/plot_shaded.h"

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/bar_placement.h"

namespace ui = platform::ui;

namespace plot {
namespace {

// The up and down pens of one call, each selected only when the shading
// switches colour; the caller's pen is put back at the end.
class ShadePens {
public:
    ShadePens(ui::DeviceContext& dc, ui::COLORREF up, ui::COLORREF down)
        : m_dc(dc), m_up{ui::kPsSolid, 1, up}, m_down{ui::kPsSolid, 1, down}, m_old(dc.GetPen()) {}
    ~ShadePens() {
        if (m_current != nullptr) m_dc.SelectPen(m_old);
    }
    ShadePens(const ShadePens&) = delete;
    ShadePens& operator=(const ShadePens&) = delete;

    void UseUp() { Use(m_up); }
    void UseDown() { Use(m_down); }

private:
    void Use(const ui::Pen& pen) {
        if (m_current == &pen) return;
        m_dc.SelectPen(pen);
        m_current = &pen;
    }

    ui::DeviceContext& m_dc;
    const ui::Pen m_up;
    const ui::Pen m_down;
    const ui::Pen m_old;
    const ui::Pen* m_current = nullptr;
};

}  // namespace

void DrawShaded(const PlotContext& ctx, const CSeriesView& series, ui::COLORREF upColor,
                ui::COLORREF downColor, double upper, double lower) {
    ShadePens pens(ctx.dc, upColor, downColor);
    const int32_t upperY = ctx.ValueToY(upper);
    const int32_t lowerY = ctx.ValueToY(lower);
    auto shade = [&](int32_t x, double value) {
        if (value > upper) {
            pens.UseUp();
            ctx.dc.MoveTo(x, ctx.ValueToY(value));
            ctx.dc.LineTo(x, upperY);
        }
        if (value < lower) {
            pens.UseDown();
            ctx.dc.MoveTo(x, lowerY);
            ctx.dc.LineTo(x, ctx.ValueToY(value));
        }
    };
    bool havePrevious = false;
    double previous = 0;
    int32_t previousX = 0;
    ForEachVisibleBar(ctx, series, Walk::kNewestFirst, [&](const BarPlacement& at, double value) {
        if (!IsPlottable(value)) return;
        const int32_t x = at.X();
        const int32_t columns = previousX - x;
        // A value on the column of the newer one (bars of no width)
        // leaves it as shaded: there is no step between them to divide by.
        if (havePrevious && columns <= 0) {
            previous = value;
            return;
        }
        if (havePrevious) {
            const double step = (value - previous) / columns;
            for (int32_t c = previousX - 1; c > x; --c) shade(c, previous + step * (previousX - c));
        }
        shade(x, value);
        havePrevious = true;
        previous = value;
        previousX = x;
    });
}

}  // namespace plot
