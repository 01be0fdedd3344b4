#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_handle.h"
#include "plotmere/feed/owned_handle.h"

namespace feed {

// The feed's own trading window inside one of ours, owned: destroyed when
// the owner goes. Only a feed whose services include kServiceTradeWindow
// offers one; empty otherwise.
class TradeWindow {
public:
    TradeWindow() = default;

    static TradeWindow Create(platform::ui::WindowHandle parent, uint32_t id);

    explicit operator bool() const { return handle_.Id() != 0; }
    int32_t DefaultWidth() const;
    int32_t DefaultHeight() const;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void SetSymbol(const std::string& symbol) const;
    void Show(bool show) const;
    void Reset() { handle_.Reset(); }

private:
    explicit TradeWindow(uint32_t id);

    OwnedHandle handle_;
};

}  // namespace feed
