#pragma once

#include <cstdint>
#include <string>

#include "enable/automation/automation_types.h"
#include "enable/automation/dispatch.h"

namespace enable {

// The Err object of one program instance: the last runtime error a handler took (Number,
// Description, Source), Raise to raise one of the script's own and Clear.
class ErrObject : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    ErrObject() : Dispatch(AutomationClass()) {}

    std::int32_t Number() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    std::string Description() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }
    std::string Source() const { return m_source; }
    void SetSource(const std::string& text) { m_source = text; }

    // Raises error number (5 for 0) with the texts given, else the number's own message.
    Result<Variant> Raise(std::int32_t number, const Variant& source, const Variant& description,
                          const Variant& helpFile, const Variant& helpContext);
    void Clear();

    // Takes an error for a handler: Number and Description from the status; the source of a
    // Raise that made it, else none.
    void Record(const Status& status);
    // The source a pending Raise named (consumed), for an error no handler takes.
    std::string TakeRaisedSource();

private:
    std::int32_t m_number = 0;
    std::string m_description;
    std::string m_source;
    bool m_raised = false;
};

}  // namespace enable
