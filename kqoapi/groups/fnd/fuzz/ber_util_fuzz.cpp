// The single BER pieces a peer's reply is read from. Each reader, over any octets, reports as
// consumed exactly how far the stream moved; what it takes, the matching writer writes as octets
// that read back to the same value.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/groups/fnd/fndm_berutil.h"
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"

using namespace OstraneLP;
using Ber = fndm_BerUtil;

namespace {

// Runs a reader over the octets: its status, with the consumed count checked against the stream.
template <class Read>
int ReadChecked(const std::string& octets, Read read) {
    fndsb_FixedMemInStreamBuf stream(octets.data(), static_cast<int>(octets.size()));
    int consumed = 0;
    const int status = read(&stream, &consumed);
    FUZZ_CHECK(status == 0 || status == -1);
    const auto position = stream.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    FUZZ_CHECK(consumed == static_cast<int>(position));
    return status;
}

std::string Written(const fndsb_MemOutStreamBuf& out) {
    return {out.data(), static_cast<std::size_t>(out.length())};
}

// Reads a value; when taken, writes it and reads that back to an equal value.
template <class Value, class Read, class Write, class Same>
void RoundTrip(const std::string& octets, Read read, Write write, Same same) {
    Value value{};
    if (ReadChecked(octets, [&](std::streambuf* s, int* c) { return read(s, &value, c); }) != 0) {
        return;
    }
    fndsb_MemOutStreamBuf out;
    if (write(&out, value) != 0) return;
    const std::string again = Written(out);
    Value back{};
    FUZZ_CHECK(ReadChecked(again, [&](std::streambuf* s, int* c) { return read(s, &back, c); }) ==
               0);
    FUZZ_CHECK(same(value, back));
}

template <class Value, class Read, class Write>
void RoundTrip(const std::string& octets, Read read, Write write) {
    RoundTrip<Value>(octets, read, write, [](const Value& a, const Value& b) { return a == b; });
}

struct Identifier {
    int tagClass = 0, constructed = 0, tagNumber = 0;
    bool operator==(const Identifier&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint32_t reader = input.Below(14);
    const std::string octets = input.RestText();
    switch (reader) {
        case 0:
            RoundTrip<Identifier>(
                octets,
                [](std::streambuf* s, Identifier* v, int* c) {
                    return Ber::readIdentifier(s, &v->tagClass, &v->constructed, &v->tagNumber, c);
                },
                [](std::streambuf* s, const Identifier& v) {
                    return Ber::writeIdentifier(s, v.tagClass, v.constructed, v.tagNumber);
                });
            break;
        case 1:
            // A definite length is taken only with its contents behind it.
            RoundTrip<int>(octets, Ber::readLengthOctets, [](std::streambuf* s, int length) {
                if (length == Ber::INDEFINITE_LENGTH) return Ber::putIndefiniteLength(s);
                const std::string contents(static_cast<std::size_t>(length), '\0');
                return Ber::writeLength(s, length) == 0 &&
                               s->sputn(contents.data(), length) == length
                           ? 0
                           : -1;
            });
            break;
        case 2:
            RoundTrip<int>(octets, Ber::getInteger,
                           [](std::streambuf* s, int v) { return Ber::writeInt64Contents(s, v); });
            break;
        case 3:
            RoundTrip<std::int64_t>(octets, Ber::getInteger64, Ber::writeInt64Contents);
            break;
        case 4:
            RoundTrip<bool>(octets, Ber::getBoolean, Ber::putBoolean);
            break;
        case 5:
            // Zero of either sign is written empty and reads as +0.
            RoundTrip<double>(octets, Ber::readReal, Ber::writeReal, [](double a, double b) {
                return a == b || (std::isnan(a) && std::isnan(b));
            });
            break;
        case 6:
            RoundTrip<std::string>(
                octets, Ber::readString, [](std::streambuf* s, const std::string& v) {
                    return Ber::putLengthAndOctets(s, v.data(), static_cast<int>(v.size()));
                });
            break;
        case 7:
            RoundTrip<fndt_Date>(octets, Ber::readDate, Ber::writeDate);
            break;
        case 8:
            RoundTrip<fndt_Time>(octets, Ber::readTime, Ber::writeTime);
            break;
        case 9:
            RoundTrip<fndt_Datetime>(octets, Ber::readDatetime, Ber::writeDatetime);
            break;
        case 10:
            RoundTrip<fndt_DateTz>(octets, Ber::readDateTz, Ber::writeDateTz);
            break;
        case 11:
            RoundTrip<fndt_TimeTz>(octets, Ber::readTimeTz, Ber::writeTimeTz);
            break;
        case 12:
            RoundTrip<fndt_DatetimeTz>(octets, Ber::readDatetimeTz, Ber::writeDatetimeTz);
            break;
        default:
            ReadChecked(octets, Ber::getEndOfContents);
            break;
    }
    return 0;
}
