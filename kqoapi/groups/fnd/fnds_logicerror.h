#pragma once

namespace OstraneLP {

// The exception of fnds_Assert::failThrow. Its message survives an exhausted
// heap: it then falls back to the static text "Logic Error".
class fnds_LogicError {
public:
    // With a file or a non-zero line the message is "file:line: text" ("-" for
    // a missing file); otherwise the text alone; a null text reads "Logic Error".
    fnds_LogicError(const char* text, const char* file, int line);
    fnds_LogicError(const fnds_LogicError& other);
    fnds_LogicError& operator=(const fnds_LogicError& other);
    ~fnds_LogicError();

    const char* what() const { return d_message_p; }

private:
    char* d_message_p;
};

}  // namespace OstraneLP
