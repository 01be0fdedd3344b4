#include "enable/syntax/date_literal.h"

#include "enable/text/cp1252.h"
#include "enable/values/ole_date.h"

namespace enable {

namespace {

// A cursor over the literal's text.
class DateText {
public:
    explicit DateText(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) ++m_at;
    }
    bool AtEnd() const { return m_at == m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++m_at;
        return true;
    }
    // Up to 9 digits (so the value fits an int); the count of digits read is kept.
    std::optional<int> Number() {
        const std::size_t start = m_at;
        int value = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && m_at - start < 9) {
            value = value * 10 + (m_text[m_at++] - '0');
        }
        m_lastDigits = m_at - start;
        if (m_lastDigits == 0 || (Peek() >= '0' && Peek() <= '9')) return std::nullopt;
        return value;
    }
    std::size_t LastDigits() const { return m_lastDigits; }
    // "AM" or "PM" in any case: 0 for AM, 12 for PM.
    std::optional<int> Meridiem() {
        if (m_at + 2 > m_text.size()) return std::nullopt;
        const unsigned char first = ToUpper(static_cast<unsigned char>(m_text[m_at]));
        if (ToUpper(static_cast<unsigned char>(m_text[m_at + 1])) != 'M') return std::nullopt;
        if (first != 'A' && first != 'P') return std::nullopt;
        m_at += 2;
        return first == 'P' ? 12 : 0;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_lastDigits = 0;
};

struct Day {
    int year = 1899;
    int month = 12;
    int day = 30;
};

int WidenYear(int year, std::size_t digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<Day> ReadDay(DateText& text) {
    const auto first = text.Number();
    if (!first) return std::nullopt;
    const bool yearFirst = text.LastDigits() >= 3;
    const char separator = text.Peek();
    if (separator != '/' && separator != '-') return std::nullopt;
    text.Take(separator);
    const auto second = text.Number();
    if (!second || !text.Take(separator)) return std::nullopt;
    const auto third = text.Number();
    if (!third) return std::nullopt;
    Day day;
    if (yearFirst) {
        day = {*first, *second, *third};
    } else {
        day = {WidenYear(*third, text.LastDigits()), *first, *second};
    }
    if (!IsValidDate(day.year, day.month, day.day)) return std::nullopt;
    return day;
}

// Seconds since midnight.
std::optional<int> ReadTime(DateText& text) {
    const auto hour = text.Number();
    if (!hour) return std::nullopt;
    int minute = 0;
    int second = 0;
    bool hasMinutes = false;
    if (text.Take(':')) {
        const auto m = text.Number();
        if (!m) return std::nullopt;
        minute = *m;
        hasMinutes = true;
        if (text.Take(':')) {
            const auto s = text.Number();
            if (!s) return std::nullopt;
            second = *s;
        }
    }
    text.SkipBlanks();
    int h = *hour;
    if (const auto meridiem = text.Meridiem()) {
        if (h < 1 || h > 12) return std::nullopt;
        h = h % 12 + *meridiem;
    } else if (!hasMinutes) {
        return std::nullopt;  // a bare number is not a time
    }
    if (h > 23 || minute > 59 || second > 59) return std::nullopt;
    return (h * 60 + minute) * 60 + second;
}

bool StartsTime(DateText text) {
    if (!text.Number()) return false;
    text.SkipBlanks();
    return text.Peek() == ':' || text.Meridiem().has_value();
}

}  // namespace

std::optional<double> ParseDateLiteral(std::string_view literal) {
    DateText text(literal);
    text.SkipBlanks();
    Day day;
    bool any = false;
    if (!StartsTime(text)) {
        const auto read = ReadDay(text);
        if (!read) return std::nullopt;
        day = *read;
        any = true;
        text.SkipBlanks();
    }
    int seconds = 0;
    if (!text.AtEnd()) {
        const auto time = ReadTime(text);
        if (!time) return std::nullopt;
        seconds = *time;
        any = true;
        text.SkipBlanks();
    }
    if (!any || !text.AtEnd()) return std::nullopt;
    return DateValue(DaysSinceDateEpoch(day.year, day.month, day.day), seconds);
}

}  // namespace enable
