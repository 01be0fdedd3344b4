#pragma once

#include <string_view>

#include "platform/base/system_time.h"

namespace enable {

// What the built-in functions ask of the program that runs a script: the clock, a message box
// and a place for printed lines. The defaults read the system clock, show nothing (answering
// OK) and drop the lines; a host overrides what it offers, and tests pin the clock.
class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;

    // The local date and time, milliseconds included (Now, Date, Time, Timer, Randomize).
    virtual platform::SystemTime Now();

    // MsgBox: shows prompt with the buttons and icon of the family's button code and a title
    // (empty: the host's own); returns the button chosen as the family numbers them (1 OK,
    // 2 Cancel, 6 Yes, 7 No ...).
    virtual int MessageBox(std::string_view prompt, int buttons, std::string_view title);

    // One finished line of Debug.Print output, without its line end.
    virtual void Print(std::string_view line);
};

// The host every runtime uses when its program gives none.
RuntimeHost& DefaultRuntimeHost();

}  // namespace enable
