#pragma once

#include <string>

#include "enable/syntax/source_position.h"

namespace enable {

// One fault of a script text: a message for the user and where it was found.
struct Diagnostic {
    std::string message;
    SourcePosition position;

    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

}  // namespace enable
