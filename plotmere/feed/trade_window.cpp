#include "plotmere/feed/trade_window.h"

#include <utility>

#include "zeb/zeb.h"

namespace feed {

TradeWindow::~TradeWindow() {
    Reset();
}

TradeWindow::TradeWindow(TradeWindow&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

TradeWindow& TradeWindow::operator=(TradeWindow&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

TradeWindow TradeWindow::Create(platform::ui::WindowHandle parent, uint32_t id) {
    return TradeWindow(ZEBTWCreate(static_cast<uintptr_t>(parent), id));
}

int32_t TradeWindow::DefaultWidth() const {
    return ZEBTWGetDefaultWidth(id_);
}

int32_t TradeWindow::DefaultHeight() const {
    return ZEBTWGetDefaultHeight(id_);
}

void TradeWindow::Resize(int32_t x, int32_t y, int32_t width, int32_t height) const {
    ZEBTWResize(id_, x, y, width, height);
}

void TradeWindow::SetSymbol(const std::string& symbol) const {
    ZEBTWSetSymbol(id_, symbol.c_str());
}

void TradeWindow::Show(bool show) const {
    ZEBTWShow(id_, show ? 1 : 0);
}

void TradeWindow::Reset() {
    if (const uint32_t id = std::exchange(id_, 0)) ZEBTWDestroy(id);
}

}  // namespace feed
