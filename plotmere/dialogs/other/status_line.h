#pragma once

#include <string>

// One line of progress a long task shows while it runs (the quote sheet's
// symbol import). The task owns the line's window and only sets its text.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    // Replaces the line; shown at once.
    virtual void SetText(const std::string& text) = 0;
};
