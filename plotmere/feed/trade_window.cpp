/*
 * Forwards size, position, symbol and visibility to the adapter's trade window, which OwnedHandle
 * destroys through ZEBTWDestroy. The methods pass the id on as it is, 0 included; operator bool
 * tells whether there is a window.
 */
#include "plotmere/feed/trade_window.h"

#include "zeb/zeb.h"

namespace feed {

TradeWindow::TradeWindow(uint32_t id) : handle_(id, ZEBTWDestroy) {}

TradeWindow TradeWindow::Create(platform::ui::WindowHandle parent, uint32_t id) {
    return TradeWindow(ZEBTWCreate(static_cast<uintptr_t>(parent), id));
}

int32_t TradeWindow::DefaultWidth() const {
    return ZEBTWGetDefaultWidth(handle_.Id());
}

int32_t TradeWindow::DefaultHeight() const {
    return ZEBTWGetDefaultHeight(handle_.Id());
}

void TradeWindow::Resize(int32_t x, int32_t y, int32_t width, int32_t height) const {
    ZEBTWResize(handle_.Id(), x, y, width, height);
}

void TradeWindow::SetSymbol(const std::string& symbol) const {
    ZEBTWSetSymbol(handle_.Id(), symbol.c_str());
}

void TradeWindow::Show(bool show) const {
    ZEBTWShow(handle_.Id(), show ? 1 : 0);
}

}  // namespace feed
