#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

#include "kqoapi/groups/fnd/fndt_date.h"
#include "kqoapi/groups/fnd/fndt_datetime.h"
#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndt_datetz.h"
#include "kqoapi/groups/fnd/fndt_time.h"
#include "kqoapi/groups/fnd/fndt_timetz.h"

namespace OstraneLP {

// The single pieces of the Basic Encoding Rules (ITU-T X.690): identifier and
// length octets, end-of-contents, and the contents of INTEGER, BOOLEAN, REAL,
// strings and the date and time values as ISO-8601 text.
//
// Every function returns 0, or -1 on the first get or put that fails or on a
// value outside the allowed form; nothing throws. Readers add the octets they
// take from the stream to *accumNumBytesConsumed, on failure too, so the
// count always matches how far the stream moved. Readers learn how many
// octets are left from the stream's in_avail(), which for the memory stream
// buffers that replies are decoded from is all of the input: a length beyond
// it fails before anything is allocated for it.
struct fndm_BerUtil {
    // Tag classes (identifier bits kept in place) and the universal tag
    // numbers the encoder and decoders use.
    static constexpr int UNIVERSAL = 0x00;
    static constexpr int CONTEXT_SPECIFIC = 0x80;
    static constexpr int TAG_INTEGER = 2;
    static constexpr int TAG_OCTET_STRING = 4;
    static constexpr int TAG_UTF8_STRING = 12;
    static constexpr int MAX_TAG_NUMBER_OCTETS = 5;
    static constexpr int INDEFINITE_LENGTH = -1;

    // Identifier: the class is the top two bits of the first octet kept in
    // place (0x00, 0x40, 0x80, 0xC0), constructed is 0x20 or 0.
    static int readIdentifier(std::streambuf* stream, int* tagClass, int* constructed,
                              int* tagNumber, int* accumNumBytesConsumed);
    // Any non-zero constructed flag writes a constructed identifier.
    static int writeIdentifier(std::streambuf* stream, int tagClass, int constructed,
                               int tagNumber);

    // INDEFINITE_LENGTH for the indefinite form.
    static int readLengthOctets(std::streambuf* stream, int* length, int* accumNumBytesConsumed);
    static int writeLength(std::streambuf* stream, int length);
    static int putIndefiniteLength(std::streambuf* stream);
    static int putEndOfContents(std::streambuf* stream);
    static int getEndOfContents(std::streambuf* stream, int* accumNumBytesConsumed);

    // INTEGER contents behind a single length octet (1 to 4, or 1 to 8).
    static int getInteger(std::streambuf* stream, int* value, int* accumNumBytesConsumed);
    static int getInteger64(std::streambuf* stream, std::int64_t* value,
                            int* accumNumBytesConsumed);
    static int writeInt64Contents(std::streambuf* stream, std::int64_t value);

    // Any non-zero contents octet reads as true.
    static int putBoolean(std::streambuf* stream, bool value);
    static int getBoolean(std::streambuf* stream, bool* value, int* accumNumBytesConsumed);

    // Base 2 with the mantissa odd; 0.0 of either sign is written empty.
    static int writeReal(std::streambuf* stream, double value);
    // Binary forms of any base and scale factor and the special values; what
    // has no exact double (too large, too small, more than 53 significant
    // bits) and the decimal forms fail.
    static int readReal(std::streambuf* stream, double* value, int* accumNumBytesConsumed);

    // Definite length then the octets; an empty string reads as empty.
    static int readString(std::streambuf* stream, std::string* value, int* accumNumBytesConsumed);
    static int putLengthAndOctets(std::streambuf* stream, const char* octets, int numOctets);

    // The text of fndimp_Iso8601 as length and octets. A value whose text the
    // readers would refuse (an offset beyond 14:59) is not written.
    static int writeDate(std::streambuf* stream, const fndt_Date& value);
    static int writeTime(std::streambuf* stream, const fndt_Time& value);
    static int writeDatetime(std::streambuf* stream, const fndt_Datetime& value);
    static int writeDateTz(std::streambuf* stream, const fndt_DateTz& value);
    static int writeTimeTz(std::streambuf* stream, const fndt_TimeTz& value);
    static int writeDatetimeTz(std::streambuf* stream, const fndt_DatetimeTz& value);
    static int readDate(std::streambuf* stream, fndt_Date* value, int* accumNumBytesConsumed);
    static int readTime(std::streambuf* stream, fndt_Time* value, int* accumNumBytesConsumed);
    static int readDatetime(std::streambuf* stream, fndt_Datetime* value,
                            int* accumNumBytesConsumed);
    static int readDateTz(std::streambuf* stream, fndt_DateTz* value, int* accumNumBytesConsumed);
    static int readTimeTz(std::streambuf* stream, fndt_TimeTz* value, int* accumNumBytesConsumed);
    static int readDatetimeTz(std::streambuf* stream, fndt_DatetimeTz* value,
                              int* accumNumBytesConsumed);

    // Fewest two's-complement octets holding the value: 1 to 4, or 1 to 8.
    static int numOctetsForInt(int value);
    static int numOctetsForInt64(std::int64_t value);
    // The low numOctets (1 to 4) octets of the value, big-endian.
    static int writeIntOctets(std::streambuf* stream, int value, int numOctets);

    // The IEEE-754 fields of a double: sign 0 or 1, 11-bit biased exponent,
    // 52-bit fraction.
    static void splitDouble(double value, int* sign, int* biasedExponent, std::uint64_t* fraction);
    static double assembleDouble(int sign, int biasedExponent, std::uint64_t fraction);
    // -1 for zero.
    static int leadingZeroBits64(std::uint64_t value);
    // Shifts out the trailing zero bits of a non-zero mantissa, counting them
    // into the exponent.
    static void normalizeMantissa(std::uint64_t* mantissa, int* exponent);
};

}  // namespace OstraneLP
