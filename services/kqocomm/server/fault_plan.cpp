/*
 * Maps four exact, lower-case words to fault kinds and leaves *kind untouched when the text is
 * none of them.
 */
#include "services/kqocomm/server/fault_plan.h"

namespace kqocomm {

bool ParseFaultKind(const std::string& text, FaultKind* kind) {
    if (text == "none") return (*kind = FaultKind::None), true;
    if (text == "drop") return (*kind = FaultKind::Drop), true;
    if (text == "stall") return (*kind = FaultKind::Stall), true;
    if (text == "malformed") return (*kind = FaultKind::Malformed), true;
    return false;
}

}  // namespace kqocomm
