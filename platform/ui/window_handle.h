#pragma once

#include <cstdint>
#include <memory>

namespace platform::ui {

// Windows are named by a stable id, never by their address, so a message for
// a window that has gone finds nothing instead of freed memory. Ids are never
// reused while the program runs; 0 is no window.
using WindowHandle = uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

// The message parameters keep the window system's widths: wParam an unsigned
// and lParam a signed pointer-sized integer, the result as lParam.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// What a window does with the messages sent or posted to it.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
};

// Gives the target a new handle. The target must outlive its registration.
WindowHandle RegisterWindow(MessageTarget& target);
// From now on messages to the handle are dropped, also those already posted.
void UnregisterWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// A direct call of the window's handler on the calling thread (the interface
// thread); 0 when there is no such window.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Deletes an object whose window the window system owned (an MDI child frame
// closed by the user) once no message handler is running on the interface
// thread: a window often ends from inside its own handler, or its child
// view's, which must return into live objects. At once when none runs.
void DeleteAfterDispatch(std::unique_ptr<MessageTarget> object);

// A handle held for the lifetime of an object, for windows that register
// themselves on construction.
class WindowRegistration {
public:
    explicit WindowRegistration(MessageTarget& target) : handle_(RegisterWindow(target)) {}
    ~WindowRegistration() { UnregisterWindow(handle_); }
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    WindowHandle Get() const { return handle_; }

private:
    WindowHandle handle_;
};

}  // namespace platform::ui
