#pragma once

#include <string>

#include "enable/builtins/runtime_host.h"
#include "enable/values/error_code.h"
#include "enable/values/memory_account.h"
#include "enable/values/variant.h"

namespace enable {

// The line Debug.Print writes, built item by item as the family prints: numbers with a blank
// before a positive one and after each, text, dates and True/False as they are, Null as
// "Null"; ';' joins items directly, ',' moves on to the next 14-column zone. A statement
// ending in ';' or ',' leaves its line open for the next one. An open line is the script's
// storage like any text it holds: it counts against the script's memory bound, so a loop that
// prints on one line ends with the bound's error instead of growing it without end.
class PrintLine {
public:
    // Adds one item (Empty prints nothing); fails as converting it to text fails (an object,
    // an array).
    ErrorCode Add(const Variant& item);
    // The separator written after an item: ';' or ','.
    void Separate(char separator);
    // Hands the line to the host and starts a new one.
    void Finish(RuntimeHost& host);

    const std::string& Text() const { return m_line; }

private:
    // Charges the line as it now stands, come what may: past the bound, the run ends at its
    // next statement, as for any text.
    void Recharge();

    std::string m_line;
    MemoryCharge m_charge;
};

}  // namespace enable
