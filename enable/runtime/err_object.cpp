/*
 * Keeps the state behind a script's Err object and publishes it through one class table. Raise
 * fills the fields, marks its source as pending and returns a failed status; when a handler takes
 * an error, Record copies number and text from the status and consumes the pending source.
 * TakeRaisedSource does that consuming, so a source is handed out once per Raise.
 */
#include "enable/runtime/err_object.h"

#include "enable/automation/class_builder.h"
#include "enable/values/coercion.h"

namespace enable {

const ClassInfo& ErrObject::AutomationClass() {
    static const ClassInfo info =
        ClassBuilder<ErrObject>("ErrObject", "ErrObject")
            .Property<&ErrObject::Number, &ErrObject::SetNumber>("Number", "the error's number")
            .Property<&ErrObject::Description, &ErrObject::SetDescription>("Description",
                                                                           "the error's message")
            .Property<&ErrObject::Source, &ErrObject::SetSource>("Source", "who raised it")
            .Method<&ErrObject::Raise>("Raise",
                                       {"Number", Optional("Source"), Optional("Description"),
                                        Optional("HelpFile"), Optional("HelpContext")},
                                       "Err.Raise number")
            .Method<&ErrObject::Clear>("Clear", {}, "Err.Clear")
            .Build();
    return info;
}

Result<Variant> ErrObject::Raise(std::int32_t number, const Variant& source,
                                 const Variant& description, const Variant&, const Variant&) {
    if (number == 0) return Status(ErrorCode::InvalidProcedureCall);
    std::string sourceText;
    std::string text(ErrorMessage(number));
    if (!source.IsMissing()) {
        // Both conversions finish before a field is written, so a failed one leaves Err as it was.
        if (const ErrorCode e = ToText(source, sourceText); e != ErrorCode::None) return e;
    }
    if (!description.IsMissing()) {
        if (const ErrorCode e = ToText(description, text); e != ErrorCode::None) return e;
    }
    m_number = number;
    m_source = sourceText;
    m_description = text;
    m_raised = true;
    return Status(static_cast<ErrorCode>(number), text);
}

void ErrObject::Clear() {
    m_number = 0;
    m_description.clear();
    m_source.clear();
    // A Raise still pending is forgotten too, so a later error cannot pass for it.
    m_raised = false;
}

void ErrObject::Record(const Status& status) {
    // With no Raise pending this is empty, which overwrites the source of an earlier error.
    const std::string source = TakeRaisedSource();
    m_number = status.Number();
    m_description = std::string(status.Text());
    m_source = source;
}

std::string ErrObject::TakeRaisedSource() {
    if (!m_raised) return {};
    m_raised = false;
    return m_source;
}

}  // namespace enable
