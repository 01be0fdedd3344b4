/*
 * Builds one line of printed output in memory until Finish hands it to the host. Add and Separate
 * lengthen the line and then call Recharge, so the memory charge follows its size. A failed Add
 * leaves both as they were.
 */
#include "enable/builtins/print_line.h"

#include "enable/values/coercion.h"

namespace enable {

namespace {

constexpr std::size_t kZoneWidth = 14;

}  // namespace

ErrorCode PrintLine::Add(const Variant& source) {
    const Variant& item = source.Deref();
    if (item.IsNull()) {
        m_line += "Null";
        Recharge();
        return ErrorCode::None;
    }
    std::string text;
    if (const ErrorCode e = ToText(item, text); e != ErrorCode::None) return e;
    // IsNumericType covers dates and Booleans as well, but these print without the blanks around
    // numbers.
    const bool number = !item.IsArray() && IsNumericType(item.Type()) &&
                        item.Type() != VarType::Date && item.Type() != VarType::Boolean;
    if (number) {
        // The zero before the point is dropped: 0.5 prints as " .5 " and -0.5 as "-.5 ".
        if (text.starts_with("0.")) text.erase(0, 1);
        if (text.starts_with("-0.")) text.erase(1, 1);
        if (text.front() != '-') m_line += ' ';
        m_line += text;
        m_line += ' ';
    } else {
        m_line += text;
    }
    Recharge();
    return ErrorCode::None;
}

void PrintLine::Separate(char separator) {
    if (separator != ',') return;
    // At least one blank is added: 15 characters get 13 and reach column 28, while 14 get a whole
    // zone of 14.
    m_line.append(kZoneWidth - m_line.size() % kZoneWidth, ' ');
    Recharge();
}

void PrintLine::Finish(RuntimeHost& host) {
    host.Print(m_line);
    m_line.clear();
    // clear alone would keep the buffer, though the charge is given up next.
    m_line.shrink_to_fit();
    m_charge = MemoryCharge();
}

void PrintLine::Recharge() {
    // Given back first, so the line is never counted twice over.
    m_charge = MemoryCharge();
    m_charge = MemoryCharge::Take(m_line.size());
}

}  // namespace enable
