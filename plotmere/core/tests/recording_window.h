/*
 * Registers itself as a message target and records each kWmSeriesUpdate it is sent, in order of
 * arrival, so a test can compare what a series announced.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/window_handle.h"
#include "plotmere/core/messages/program_messages.h"

class CDataSeries;

// A client window that keeps the series notifications it receives.
class RecordingWindow : public platform::ui::MessageTarget {
public:
    struct Notice {
        uint32_t code;
        const CDataSeries* series;
        bool operator==(const Notice&) const = default;
    };

    RecordingWindow() : registration_(*this) {}

    // The code travels in wParam and the series pointer in lParam; the pointer is stored and not
    // followed here. Other messages are ignored.
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override {
        if (message == kWmSeriesUpdate) {
            notices.push_back(
                {static_cast<uint32_t>(wParam), reinterpret_cast<const CDataSeries*>(lParam)});
        }
        return 0;
    }
    platform::ui::WindowHandle Handle() const { return registration_.Get(); }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const Notice& n : notices) codes.push_back(n.code);
        return codes;
    }

    std::vector<Notice> notices;

private:
    // Declared last, so it is destroyed before the notices that OnMessage appends to.
    platform::ui::WindowRegistration registration_;
};
