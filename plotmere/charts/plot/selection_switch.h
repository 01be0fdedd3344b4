#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "platform/ui/gdi/device_context.h"

namespace plot {

// The pens (or brushes) of one plot call, made once and selected only when
// the drawing switches from one to another, so a routine that alternates
// colours bar by bar selects no more than it must. The caller's object is put
// back at the end when any was selected.
template <class Object, size_t N>
class SelectionSwitch {
public:
    SelectionSwitch(platform::ui::DeviceContext& dc, const std::array<Object, N>& objects)
        : m_dc(dc), m_objects(objects), m_old(Current(dc)) {}
    ~SelectionSwitch() {
        if (m_current != kNone) Select(m_dc, m_old);
    }
    SelectionSwitch(const SelectionSwitch&) = delete;
    SelectionSwitch& operator=(const SelectionSwitch&) = delete;

    // Selects object i (below N) unless it is selected already.
    void Use(size_t i) {
        if (m_current == i) return;
        Select(m_dc, m_objects[i]);
        m_current = i;
    }

private:
    static constexpr size_t kNone = N;

    static Object Current(const platform::ui::DeviceContext& dc) {
        if constexpr (std::is_same_v<Object, platform::ui::Pen>) {
            return dc.GetPen();
        } else {
            return dc.GetBrush();
        }
    }
    static void Select(platform::ui::DeviceContext& dc, const platform::ui::Pen& pen) {
        dc.SelectPen(pen);
    }
    static void Select(platform::ui::DeviceContext& dc, const platform::ui::Brush& brush) {
        dc.SelectBrush(brush);
    }

    platform::ui::DeviceContext& m_dc;
    const std::array<Object, N> m_objects;
    const Object m_old;
    size_t m_current = kNone;
};

template <size_t N>
using PenSwitch = SelectionSwitch<platform::ui::Pen, N>;
template <size_t N>
using BrushSwitch = SelectionSwitch<platform::ui::Brush, N>;

}  // namespace plot
