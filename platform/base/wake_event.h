#pragma once

namespace platform {

// A manual-reset wake-up for a thread that waits on sockets: Signal, from any thread, makes it
// readable until Consume resets it. It is an event descriptor, so a PollSet watches it beside
// the sockets and one wait covers both.
class WakeEvent {
public:
    // Unsignalled. IsValid is false when the system refused a descriptor; Signal and Consume
    // then do nothing.
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    bool IsValid() const { return m_handle >= 0; }
    // The descriptor a PollSet waits on for readability; -1 when invalid.
    int Handle() const { return m_handle; }

    // Signalling a signalled event leaves it signalled once: a single Consume resets it.
    void Signal();
    // Resets the event; true when it was signalled.
    bool Consume();

private:
    int m_handle = -1;
};

}  // namespace platform
