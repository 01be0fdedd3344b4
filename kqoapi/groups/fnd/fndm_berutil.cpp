/*
 * Turns single pieces of a BER element into octets on a stream buffer and back. Nothing is kept
 * between calls, so the caller supplies the order: identifier first, then the length and contents,
 * and for an indefinite length an end-of-contents pair last. Small helpers wrap each stream
 * access, turn exceptions into failure and keep the count of octets taken; the public functions
 * build on them. INTEGER, BOOLEAN and REAL readers take their length as one raw octet, while
 * strings and date texts go through readLengthOctets. REAL values pass through the bit fields of a
 * double, and dates through a small local text buffer.
 */
#include "kqoapi/groups/fnd/fndm_berutil.h"

#include <bit>
#include <climits>
#include <limits>
#include <ostream>
#include <utility>

#include "kqoapi/groups/fnd/fndimp_iso8601.h"
#include "kqoapi/groups/fnd/fndsb_fixedmemoutstreambuf.h"

namespace OstraneLP {
namespace {

constexpr int kClassMask = 0xC0;
constexpr int kConstructedBit = 0x20;
constexpr int kLongTagMarker = 0x1F;
// The value 31 in the low five bits announces the long form, so 30 is the last tag number that
// fits beside the class and constructed bits.
constexpr int kMaxShortTag = 30;
constexpr int kMoreOctetsBit = 0x80;
constexpr int kLongLengthBit = 0x80;
// Four octets hold any non-negative int. The reader refuses a longer length field even if its
// leading octets are zero.
constexpr int kMaxLengthOctets = 4;

constexpr int kRealBinaryBit = 0x80;
constexpr int kRealPlusInfinity = 0x40;
constexpr int kRealMinusInfinity = 0x41;
constexpr int kRealNotANumber = 0x42;
// Matches the eight-octet buffer in getSigned, which does not check its count itself.
constexpr int kMaxRealExponentOctets = 8;
constexpr int kFractionBits = 52;
constexpr int kSignificantBits = 53;
constexpr int kExponentBias = 1023;
constexpr int kMaxBiasedExponent = 0x7FF;
constexpr int kMinNormalExponent = -1022;
constexpr int kMaxNormalExponent = 1023;
// This is -1022 - 52: the smallest normal exponent less the width of the fraction.
constexpr int kSubnormalExponent = -1074;  // of the lowest fraction bit
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;

using Traits = std::streambuf::traits_type;

// Stream buffers may throw (an allocator out of memory, a caller's own
// buffer); the contract here is 0 or -1, so every access goes through these.

std::streamsize octetsLeft(std::streambuf* stream) {
    try {
        const std::streamsize left = stream->in_avail();
        // in_avail() may return -1 for a sequence known to be at its end. Counted as zero, it
        // makes readLengthOctets refuse any definite length but 0.
        return left > 0 ? left : 0;
    } catch (...) {
        return 0;
    }
}

bool getOctet(std::streambuf* stream, int* octet, int* accumNumBytesConsumed) {
    Traits::int_type value = Traits::eof();
    try {
        value = stream->sbumpc();
    } catch (...) {
        return false;
    }
    if (Traits::eq_int_type(value, Traits::eof())) return false;
    // Counted only once an octet has really been taken, so end of input leaves the total
    // unchanged. The octet comes back as 0 to 255, never negative.
    ++*accumNumBytesConsumed;
    *octet = static_cast<int>(value);
    return true;
}

bool getOctets(std::streambuf* stream, char* octets, int count, int* accumNumBytesConsumed) {
    std::streamsize got = 0;
    try {
        got = stream->sgetn(octets, count);
    } catch (...) {
        return false;
    }
    *accumNumBytesConsumed += static_cast<int>(got);
    // A short read fails, but the octets it did take are already in the count.
    return got == count;
}

bool putOctet(std::streambuf* stream, int octet) {
    try {
        // sputc returns the character as an unsigned value, so writing 0xFF is not mistaken for
        // eof.
        return !Traits::eq_int_type(stream->sputc(static_cast<char>(octet)), Traits::eof());
    } catch (...) {
        return false;
    }
}

bool putOctets(std::streambuf* stream, const char* octets, int count) {
    try {
        return stream->sputn(octets, count) == count;
    } catch (...) {
        return false;
    }
}

int result(bool success) {
    return success ? 0 : -1;
}

// count (1 to 8) octets as a big-endian two's-complement value.
bool getSigned(std::streambuf* stream, int count, std::int64_t* value, int* accumNumBytesConsumed) {
    char octets[8];
    if (!getOctets(stream, octets, count, accumNumBytesConsumed)) return false;
    // Starting from all ones for a negative value sign-extends it: the single octet 0x80 becomes
    // ...FF80, which is -128. With eight octets the fill is shifted out completely.
    std::uint64_t bits = (octets[0] & 0x80) != 0 ? ~std::uint64_t{0} : 0;
    // The cast to unsigned char matters where char is signed: without it an octet such as 0xFF
    // would set all the higher bits in the OR.
    for (int i = 0; i < count; ++i) bits = bits << 8 | static_cast<unsigned char>(octets[i]);
    *value = static_cast<std::int64_t>(bits);
    return true;
}

// count octets as an unsigned big-endian value; leading zero octets are
// allowed, a value past 64 bits fails.
bool getUnsigned(std::streambuf* stream, int count, std::uint64_t* value,
                 int* accumNumBytesConsumed) {
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) {
        int octet = 0;
        // Tested before each shift: once the top octet is in use, another shift would lose it.
        // Nine octets starting with 00 pass, while nine starting with 01 fail before the ninth is
        // read.
        if (bits >> 56 != 0 || !getOctet(stream, &octet, accumNumBytesConsumed)) return false;
        bits = bits << 8 | static_cast<unsigned>(octet);
    }
    *value = bits;
    return true;
}

// Writes the low count octets, highest first; count must be at most 8. For 0x1234 and count 2 the
// shifts are 8 and 0, giving 12 34. Higher octets are dropped, which is how negative values
// converted to unsigned come out in short form.
bool putBigEndian(std::streambuf* stream, std::uint64_t value, int count) {
    char octets[8];
    for (int i = 0; i < count; ++i) {
        octets[i] = static_cast<char>(value >> (8 * (count - 1 - i)) & 0xFF);
    }
    return putOctets(stream, octets, count);
}

// The length is taken as a raw octet, so the long form (0x81 is 129) and the indefinite form (0x80
// is 128) both exceed maxOctets and fail. Padded contents are accepted: 00 05 reads as 5.
int getIntegerContents(std::streambuf* stream, int maxOctets, std::int64_t* value,
                       int* accumNumBytesConsumed) {
    int length = 0;
    if (!getOctet(stream, &length, accumNumBytesConsumed)) return -1;
    // X.690 gives every INTEGER at least one contents octet.
    if (length == 0 || length > maxOctets) return -1;
    return result(getSigned(stream, length, value, accumNumBytesConsumed));
}

// Called after the first contents octet has been taken, so it reads nothing more from the stream.
int readSpecialReal(int length, int octet, double* value) {
    // A special value is exactly one octet; a longer element would leave its
    // other octets to be read as the next element.
    if (length != 1) return -1;
    switch (octet) {
        case kRealPlusInfinity:
            *value = std::numeric_limits<double>::infinity();
            return 0;
        case kRealMinusInfinity:
            *value = -std::numeric_limits<double>::infinity();
            return 0;
        case kRealNotANumber:
            *value = std::numeric_limits<double>::quiet_NaN();
            return 0;
        default:
            return -1;  // decimal forms and minus zero
    }
}

// sign × mantissa × 2^exponent, when a double holds it exactly.
bool exactDouble(int sign, std::uint64_t mantissa, int exponent, double* value) {
    // Zero has no leading bit to place, so a binary form with a zero mantissa is refused.
    // writeReal sends zero as empty contents instead.
    if (mantissa == 0) return false;
    fndm_BerUtil::normalizeMantissa(&mantissa, &exponent);
    // The mantissa is odd by now, so its width is exactly the number of significant bits. For 12 ×
    // 2^0 normalizing gives 3 × 2^2, bits is 2 and top is 3, matching 1.5 × 2^3.
    const int bits = 64 - fndm_BerUtil::leadingZeroBits64(mantissa);
    if (bits > kSignificantBits) return false;
    const int top = exponent + bits - 1;  // the exponent of the leading bit
    if (top > kMaxNormalExponent) return false;
    if (top >= kMinNormalExponent) {
        // The shift moves the leading bit to bit 52, where the mask removes it, because a normal
        // double leaves that bit implied.
        const std::uint64_t fraction = mantissa << (kSignificantBits - bits) & kFractionMask;
        *value = fndm_BerUtil::assembleDouble(sign, top + kExponentBias, fraction);
        return true;
    }
    // Below the normal range the fraction counts units of 2^-1074. As top is under -1022 here, the
    // shifted mantissa stays below bit 52 and cannot run into the exponent field.
    const int shift = exponent - kSubnormalExponent;
    // A negative shift means the lowest bit is worth less than one unit. For example, 1 × 2^-1075
    // gives -1 and is refused rather than rounded.
    if (shift < 0) return false;
    *value = fndm_BerUtil::assembleDouble(sign, 0, mantissa << shift);
    return true;
}

template <class Value>
int writeText(std::streambuf* stream, const Value& value) {
    try {
        // The text is composed locally because its length must go out before its octets. It also
        // means that a value which fails the check below puts nothing on the stream.
        char text[32];
        fndsb_FixedMemOutStreamBuf buffer(text, sizeof text);
        std::ostream out(&buffer);
        fndimp_Iso8601::print(out, value);
        // Only text that the readers take back goes out: an offset of fifteen
        // hours or more prints, but no reader accepts it.
        Value check;
        if (!out || fndimp_Iso8601::parse(&check, buffer.data(), buffer.length()) != 0) {
            return -1;
        }
        return fndm_BerUtil::putLengthAndOctets(stream, buffer.data(), buffer.length());
    } catch (...) {
        return -1;
    }
}

template <class Value>
int readText(std::streambuf* stream, Value* value, int* accumNumBytesConsumed) {
    int length = 0;
    if (fndm_BerUtil::readLengthOctets(stream, &length, accumNumBytesConsumed) != 0) return -1;
    // No valid text is longer, so a longer one is refused before it is read.
    if (length <= 0 || length > fndimp_Iso8601::MAX_TEXT_LENGTH) return -1;
    // The range check above also keeps the read within this array, and it turns away the
    // indefinite form, which arrives as -1.
    char text[fndimp_Iso8601::MAX_TEXT_LENGTH];
    if (!getOctets(stream, text, length, accumNumBytesConsumed)) return -1;
    // By now the text has been taken and counted, so a refusal here leaves the stream just after
    // the element's contents.
    return fndimp_Iso8601::parse(value, text, length);
}

}  // namespace

int fndm_BerUtil::readIdentifier(std::streambuf* stream, int* tagClass, int* constructed,
                                 int* tagNumber, int* accumNumBytesConsumed) {
    int first = 0;
    if (!getOctet(stream, &first, accumNumBytesConsumed)) return -1;
    std::int64_t tag = first & kLongTagMarker;
    if (tag == kLongTagMarker) {
        tag = 0;
        // Starting with the continuation bit set makes the loop take at least one octet. The
        // octets 81 00 then give 1, and 1 * 128 + 0 = 128.
        int octet = kMoreOctetsBit;
        for (int i = 0; i < MAX_TAG_NUMBER_OCTETS && (octet & kMoreOctetsBit) != 0; ++i) {
            if (!getOctet(stream, &octet, accumNumBytesConsumed)) return -1;
            tag = tag * 128 + (octet & 0x7F);
            // Five groups hold 35 bits; a tag number is a non-negative int.
            if (tag > INT_MAX) return -1;
        }
        // The loop also stops after five octets. If the last one still announces another, the tag
        // number is unfinished and is refused. The outputs are set only after this point.
        if ((octet & kMoreOctetsBit) != 0) return -1;
    }
    *tagClass = first & kClassMask;
    *constructed = first & kConstructedBit;
    *tagNumber = static_cast<int>(tag);
    return 0;
}

int fndm_BerUtil::writeIdentifier(std::streambuf* stream, int tagClass, int constructed,
                                  int tagNumber) {
    if (tagNumber < 0) return -1;
    const int first = (tagClass & kClassMask) | (constructed != 0 ? kConstructedBit : 0);
    if (tagNumber <= kMaxShortTag) return result(putOctet(stream, first | tagNumber));
    char octets[1 + MAX_TAG_NUMBER_OCTETS];
    // Counts the seven-bit groups needed, so the first group written is never zero. Tag 128 takes
    // two groups and goes out as 81 00 after the first octet. The loop bound keeps the shift at 28
    // or less, within the width of an int.
    int groups = 1;
    while (groups < MAX_TAG_NUMBER_OCTETS && tagNumber >> (7 * groups) != 0) ++groups;
    octets[0] = static_cast<char>(first | kLongTagMarker);
    for (int i = 0; i < groups; ++i) {
        // Every group but the last carries the continuation bit, which is what ends the loop in
        // readIdentifier.
        const int more = i + 1 < groups ? kMoreOctetsBit : 0;
        octets[1 + i] = static_cast<char>(more | (tagNumber >> (7 * (groups - 1 - i)) & 0x7F));
    }
    return result(putOctets(stream, octets, 1 + groups));
}

int fndm_BerUtil::readLengthOctets(std::streambuf* stream, int* length,
                                   int* accumNumBytesConsumed) {
    int first = 0;
    if (!getOctet(stream, &first, accumNumBytesConsumed)) return -1;
    // Must be tested before the long form: 0x80 has the same top bit but a count of zero, and
    // would otherwise be read as length 0.
    if (first == kLongLengthBit) {
        *length = INDEFINITE_LENGTH;
        return 0;
    }
    // Held in 64 bits so that four octets of 0xFF stay a positive number until the range check
    // below.
    std::int64_t value = first;
    if ((first & kLongLengthBit) != 0) {
        const int count = first & 0x7F;
        if (count > kMaxLengthOctets) return -1;
        char octets[kMaxLengthOctets];
        if (!getOctets(stream, octets, count, accumNumBytesConsumed)) return -1;
        value = 0;
        // Two octets 01 00 give 1 * 256 + 0 = 256. Leading zero octets are accepted as long as
        // there are at most four octets in all.
        for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(octets[i]);
    }
    // Above the largest int a signed length would wrap, 0xFFFFFFFF into the
    // indefinite form; beyond the input it can never be satisfied.
    if (value > INT_MAX || value > octetsLeft(stream)) return -1;
    *length = static_cast<int>(value);
    return 0;
}

int fndm_BerUtil::writeLength(std::streambuf* stream, int length) {
    if (length < 0) return -1;
    if (length < kLongLengthBit) return result(putOctet(stream, length));
    // Finds the fewest octets for the length. 200 goes out as 81 C8 and 300 as 82 01 2C; lengths
    // up to 127 have already gone out as a single octet.
    int count = 1;
    while (count < kMaxLengthOctets && length >> (8 * count) != 0) ++count;
    return result(putOctet(stream, kLongLengthBit | count) &&
                  putBigEndian(stream, static_cast<std::uint64_t>(length), count));
}

int fndm_BerUtil::putIndefiniteLength(std::streambuf* stream) {
    // Contents begun this way have no stated size, so they have to be closed with
    // putEndOfContents.
    return result(putOctet(stream, kLongLengthBit));
}

int fndm_BerUtil::putEndOfContents(std::streambuf* stream) {
    // The count is given explicitly because both octets are zero and the literal has no usable
    // string length.
    return result(putOctets(stream, "\0\0", 2));
}

int fndm_BerUtil::getEndOfContents(std::streambuf* stream, int* accumNumBytesConsumed) {
    for (int i = 0; i < 2; ++i) {
        int octet = 0;
        // An octet that is not zero has already been taken and counted when this fails; it is not
        // put back.
        if (!getOctet(stream, &octet, accumNumBytesConsumed) || octet != 0) return -1;
    }
    return 0;
}

int fndm_BerUtil::getInteger(std::streambuf* stream, int* value, int* accumNumBytesConsumed) {
    std::int64_t read = 0;
    // The limit of four octets is what makes the narrowing to int below lossless.
    if (getIntegerContents(stream, 4, &read, accumNumBytesConsumed) != 0) return -1;
    *value = static_cast<int>(read);
    return 0;
}

int fndm_BerUtil::getInteger64(std::streambuf* stream, std::int64_t* value,
                               int* accumNumBytesConsumed) {
    return getIntegerContents(stream, 8, value, accumNumBytesConsumed);
}

int fndm_BerUtil::writeInt64Contents(std::streambuf* stream, std::int64_t value) {
    // At most 8, so the length always fits one octet. 128 goes out as 02 00 80, its zero octet
    // keeping the sign positive, while -128 needs only 01 80.
    const int count = numOctetsForInt64(value);
    return result(putOctet(stream, count) &&
                  putBigEndian(stream, static_cast<std::uint64_t>(value), count));
}

int fndm_BerUtil::putBoolean(std::streambuf* stream, bool value) {
    const char octets[2] = {1, static_cast<char>(value ? 1 : 0)};
    return result(putOctets(stream, octets, 2));
}

int fndm_BerUtil::getBoolean(std::streambuf* stream, bool* value, int* accumNumBytesConsumed) {
    int length = 0;
    int octet = 0;
    // The contents octet is read only when the length is exactly 1; any other length stops after
    // the length octet.
    if (!getOctet(stream, &length, accumNumBytesConsumed) || length != 1 ||
        !getOctet(stream, &octet, accumNumBytesConsumed)) {
        return -1;
    }
    *value = octet != 0;
    return 0;
}

int fndm_BerUtil::writeReal(std::streambuf* stream, double value) {
    int sign = 0;
    int biased = 0;
    std::uint64_t fraction = 0;
    splitDouble(value, &sign, &biased, &fraction);
    // Both fields are zero for 0.0 and -0.0 alike, so the sign is dropped and only a zero length
    // goes out.
    if (biased == 0 && fraction == 0) return result(putOctet(stream, 0));
    if (biased == kMaxBiasedExponent) {
        // With the highest exponent, a non-zero fraction marks a NaN. Its sign and payload are not
        // kept: readReal returns a quiet NaN for every one.
        const int special = fraction != 0 ? kRealNotANumber
                            : sign != 0   ? kRealMinusInfinity
                                          : kRealPlusInfinity;
        const char octets[2] = {1, static_cast<char>(special)};
        return result(putOctets(stream, octets, 2));
    }
    // A normal value gets back its implied leading bit, and the exponent becomes that of the
    // lowest fraction bit. For 0.5 the biased exponent is 1022, giving 2^52 × 2^-53, which
    // normalizes to 1 × 2^-1 and goes out as 03 80 FF 01.
    std::uint64_t mantissa = biased != 0 ? fraction | kHiddenBit : fraction;
    int exponent = biased != 0 ? biased - kExponentBias - kFractionBits : kSubnormalExponent;
    normalizeMantissa(&mantissa, &exponent);
    // The exponent lies between -1074 and 1023, so it takes one or two octets. That is why a
    // single low bit in the first octet is enough to tell them apart.
    const int exponentOctets = numOctetsForInt(exponent);
    // This counts room for a sign bit, so a mantissa of 255 goes out as 00 FF; getUnsigned accepts
    // the leading zero. With at most 53 bits it needs no more than 7 octets, and the whole
    // contents no more than 10.
    const int mantissaOctets = numOctetsForInt64(static_cast<std::int64_t>(mantissa));
    const int first = kRealBinaryBit | sign << 6 | (exponentOctets == 2 ? 1 : 0);
    return result(putOctet(stream, 1 + exponentOctets + mantissaOctets) &&
                  putOctet(stream, first) &&
                  writeIntOctets(stream, exponent, exponentOctets) == 0 &&
                  putBigEndian(stream, mantissa, mantissaOctets));
}

int fndm_BerUtil::readReal(std::streambuf* stream, double* value, int* accumNumBytesConsumed) {
    int length = 0;
    if (!getOctet(stream, &length, accumNumBytesConsumed)) return -1;
    if (length == 0) {
        *value = 0.0;
        return 0;
    }
    // A REAL fits a one-octet length: the long and indefinite forms are refused.
    if ((length & kLongLengthBit) != 0) return -1;
    int first = 0;
    if (!getOctet(stream, &first, accumNumBytesConsumed)) return -1;
    // With the top bit clear this is not a binary form; the same octet is passed on, since it
    // cannot be read again.
    if ((first & kRealBinaryBit) == 0) return readSpecialReal(length, first, value);

    const int baseBits = first >> 4 & 0x03;
    if (baseBits == 0x03) return -1;
    int left = length - 1;
    // The low two bits 0 to 2 mean one to three exponent octets. The value 3 means that the next
    // octet holds the count, and it replaces this provisional 4.
    int exponentOctets = (first & 0x03) + 1;
    if ((first & 0x03) == 0x03) {
        if (left < 1 || !getOctet(stream, &exponentOctets, accumNumBytesConsumed)) return -1;
        // The count octet is itself part of the contents, so it comes off what remains for
        // exponent and mantissa.
        --left;
        if (exponentOctets == 0 || exponentOctets > kMaxRealExponentOctets) return -1;
    }
    // At least one mantissa octet must follow within the contents.
    if (exponentOctets >= left) return -1;
    std::int64_t exponent = 0;
    std::uint64_t mantissa = 0;
    if (!getSigned(stream, exponentOctets, &exponent, accumNumBytesConsumed) ||
        !getUnsigned(stream, left - exponentOctets, &mantissa, accumNumBytesConsumed)) {
        return -1;
    }
    // Far beyond any double either way; bounded first so that scaling by the
    // base cannot overflow.
    constexpr std::int64_t kExponentLimit = std::int64_t{1} << 20;
    if (exponent < -kExponentLimit || exponent > kExponentLimit) return -1;
    // Bases 2, 8 and 16 are powers of two, so one step of the exponent is worth 1, 3 or 4 binary
    // places.
    const int bitsPerDigit = baseBits == 0 ? 1 : baseBits == 1 ? 3 : 4;
    const int scaleFactor = first >> 2 & 0x03;
    // With base 16, exponent 2 and scale factor 1 this gives 2 * 4 + 1 = 9, so the mantissa is
    // multiplied by 512.
    const int binaryExponent = static_cast<int>(exponent) * bitsPerDigit + scaleFactor;
    return result(exactDouble(first >> 6 & 1, mantissa, binaryExponent, value));
}

int fndm_BerUtil::readString(std::streambuf* stream, std::string* value,
                             int* accumNumBytesConsumed) {
    int length = 0;
    if (readLengthOctets(stream, &length, accumNumBytesConsumed) != 0 ||
        length == INDEFINITE_LENGTH) {
        return -1;
    }
    try {
        // The length is within the input left, so this allocates no more than
        // the input holds.
        std::string octets(static_cast<std::size_t>(length), '\0');
        // Reading into a local string leaves *value as it was when the read fails.
        if (!getOctets(stream, octets.data(), length, accumNumBytesConsumed)) return -1;
        *value = std::move(octets);
    } catch (...) {
        return -1;
    }
    return 0;
}

int fndm_BerUtil::putLengthAndOctets(std::streambuf* stream, const char* octets, int numOctets) {
    // A negative count is refused by writeLength before anything is put, so the octets are never
    // written without their length.
    return result(writeLength(stream, numOctets) == 0 && putOctets(stream, octets, numOctets));
}

// This and the five writers after it differ only in the value type, which selects the text form
// printed and parsed back in writeText.
int fndm_BerUtil::writeDate(std::streambuf* stream, const fndt_Date& value) {
    return writeText(stream, value);
}

int fndm_BerUtil::writeTime(std::streambuf* stream, const fndt_Time& value) {
    return writeText(stream, value);
}

int fndm_BerUtil::writeDatetime(std::streambuf* stream, const fndt_Datetime& value) {
    return writeText(stream, value);
}

int fndm_BerUtil::writeDateTz(std::streambuf* stream, const fndt_DateTz& value) {
    return writeText(stream, value);
}

int fndm_BerUtil::writeTimeTz(std::streambuf* stream, const fndt_TimeTz& value) {
    return writeText(stream, value);
}

int fndm_BerUtil::writeDatetimeTz(std::streambuf* stream, const fndt_DatetimeTz& value) {
    return writeText(stream, value);
}

// The six readers likewise share readText, so the length limit and the failure behaviour are the
// same for each type.
int fndm_BerUtil::readDate(std::streambuf* stream, fndt_Date* value, int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::readTime(std::streambuf* stream, fndt_Time* value, int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::readDatetime(std::streambuf* stream, fndt_Datetime* value,
                               int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::readDateTz(std::streambuf* stream, fndt_DateTz* value,
                             int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::readTimeTz(std::streambuf* stream, fndt_TimeTz* value,
                             int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::readDatetimeTz(std::streambuf* stream, fndt_DatetimeTz* value,
                                 int* accumNumBytesConsumed) {
    return readText(stream, value, accumNumBytesConsumed);
}

int fndm_BerUtil::numOctetsForInt(int value) {
    // Widening to 64 bits keeps the sign, so the extra upper octets are all sign and drop out,
    // leaving 1 to 4.
    return numOctetsForInt64(value);
}

int fndm_BerUtil::numOctetsForInt64(std::int64_t value) {
    int count = 8;
    // A leading octet can go while the bits from the next octet's top bit up
    // are all sign.
    while (count > 1) {
        // Shifting by one bit less than the octet boundary keeps the next octet's sign bit in
        // view. 127 >> 7 is 0, so one octet is enough; 128 >> 7 is 1, so the second octet stays.
        // Likewise -128 takes one octet and -129 takes two. Zero ends at 1, never 0.
        const std::int64_t above = value >> (8 * (count - 1) - 1);
        if (above != 0 && above != -1) break;
        --count;
    }
    return count;
}

int fndm_BerUtil::writeIntOctets(std::streambuf* stream, int value, int numOctets) {
    // Only the octet count is checked. A value too large for numOctets loses its upper octets, so
    // callers size it with numOctetsForInt first, as writeReal does.
    if (numOctets < 1 || numOctets > 4) return -1;
    return result(putBigEndian(stream, static_cast<std::uint32_t>(value), numOctets));
}

void fndm_BerUtil::splitDouble(double value, int* sign, int* biasedExponent,
                               std::uint64_t* fraction) {
    // Copies the bit pattern without converting the number: 1.0 splits into sign 0, biased
    // exponent 1023 and fraction 0.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    *sign = static_cast<int>(bits >> 63);
    *biasedExponent = static_cast<int>(bits >> kFractionBits & kMaxBiasedExponent);
    *fraction = bits & kFractionMask;
}

double fndm_BerUtil::assembleDouble(int sign, int biasedExponent, std::uint64_t fraction) {
    // Each field is masked before it is placed, so an oversized argument cannot spill into its
    // neighbours. A biased exponent of 0 yields a subnormal or zero.
    const std::uint64_t bits = static_cast<std::uint64_t>(sign & 1) << 63 |
                               static_cast<std::uint64_t>(biasedExponent & kMaxBiasedExponent)
                                   << kFractionBits |
                               (fraction & kFractionMask);
    return std::bit_cast<double>(bits);
}

int fndm_BerUtil::leadingZeroBits64(std::uint64_t value) {
    // countl_zero would return 64 for zero; here zero gets its own answer. exactDouble rules out
    // zero first, so its bit width comes out as 1 to 64.
    return value == 0 ? -1 : std::countl_zero(value);
}

void fndm_BerUtil::normalizeMantissa(std::uint64_t* mantissa, int* exponent) {
    // Needed because countr_zero(0) is 64, and shifting a 64-bit value by 64 is undefined.
    if (*mantissa == 0) return;
    // The value does not change: 12 has two trailing zeros, so 12 × 2^0 becomes 3 × 2^2.
    const int zeros = std::countr_zero(*mantissa);
    *mantissa >>= zeros;
    *exponent += zeros;
}

}  // namespace OstraneLP
