#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndt_date.h"
#include "kqoapi/groups/fnd/fndt_datetime.h"
#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndt_datetz.h"
#include "kqoapi/groups/fnd/fndt_time.h"
#include "kqoapi/groups/fnd/fndt_timetz.h"

namespace OstraneLP {

// The ISO-8601 text of the date and time values as BER carries them:
// YYYY-MM-DD, hh:mm:ss.mmm, YYYY-MM-DDThh:mm:ss.mmm, each optionally followed
// by a zone "Z", "z" or "+hh:mm"/"-hh:mm".
struct fndimp_Iso8601 {
    // Longer texts are refused unread. A 15-digit year, a full date-time, a
    // zone and a fraction of 27 digits still fit, which is beyond anything a
    // peer sends; a reader can hold any acceptable text in this many octets.
    static constexpr int MAX_TEXT_LENGTH = 64;

    // Each returns 0, or -1 with the result unchanged when the text is not one
    // of the forms, names a day the calendar lacks or a year outside 1 to
    // 9999, or (date-times) moves out of that range once the zone is applied.
    // The zone forms keep the local value and the offset; the plain time and
    // date-time are converted to UTC; the plain date ignores a zone.
    static int parse(fndt_Date* result, const char* input, int inputLength);
    static int parse(fndt_Time* result, const char* input, int inputLength);
    static int parse(fndt_Datetime* result, const char* input, int inputLength);
    static int parse(fndt_DateTz* result, const char* input, int inputLength);
    static int parse(fndt_TimeTz* result, const char* input, int inputLength);
    static int parse(fndt_DatetimeTz* result, const char* input, int inputLength);

    // A date outside the calendar's serial range sets failbit and writes
    // nothing. The stream's fill, width and flags are left as they were.
    static std::ostream& print(std::ostream& stream, const fndt_Date& value);
    static std::ostream& print(std::ostream& stream, const fndt_Time& value);
    static std::ostream& print(std::ostream& stream, const fndt_Datetime& value);
    static std::ostream& print(std::ostream& stream, const fndt_DateTz& value);
    static std::ostream& print(std::ostream& stream, const fndt_TimeTz& value);
    static std::ostream& print(std::ostream& stream, const fndt_DatetimeTz& value);
};

}  // namespace OstraneLP
