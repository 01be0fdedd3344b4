#pragma once

#include <cstdint>
#include <string>

// Precision codes: how columns, study outputs, scale labels and report rows
// show a value.
enum ValueFormatCode : int32_t {
    kFormatInteger = 0,       // "%.f"; 1..10 that many decimals
    kFormatPercent = 100,     // truncated, with '%'; 101..104 decimals and '%'
    kFormatResource = 1000,   // the string resource whose id is the value
    kFormatTruncated = 2000,  // "%d" of the value truncated
    kFormatCount = 3000,      // as 2000, empty for 0
    kFormatDate = 4000,       // a YYYYMMDD number as MM/DD/YYYY, empty for 0
    kFormatYesNo = 5000,
};

// Writes the value's text by the code. The no-value marker gives an empty
// text; a code outside the table leaves the text as it was. A value that
// can't be truncated to an integer (NaN, infinite) gives an empty text where
// the code truncates; a number beyond the int range keeps all its digits.
void FormatValue(std::string& text, double value, int32_t code);

// The smallest price step of a code: 0.1 raised to its decimals. 3000 counts
// as 0 and codes from 100 lose 100. Codes without decimals (the integer,
// resource, date and yes/no codes) give 1.0: the price scale steps its ticks
// by this value, and a step of 0 would never end.
double PrecisionToScale(int32_t code);

// Where code 1000 finds the program's string resources: the layer above sets
// its resource table at start-up; until then, or for an id the table lacks,
// the text is empty.
using StringResourceLookup = std::string (*)(int32_t id);
void SetStringResourceLookup(StringResourceLookup lookup);
