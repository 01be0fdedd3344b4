// Whole BER records as a peer sends them, into records of every member kind, under any depth
// limit and either rule for unknown members. A failure leaves the decoder at depth 0; a record
// that decodes encodes to octets that decode to the same record.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_test_records.h"
#include "kqoapi/vwap/vwap_records.h"

using namespace OstraneLP;

namespace {

template <class Record>
int Decode(const std::string& octets, const fndm_BerDecoderOptions& options, Record* record) {
    fndsb_FixedMemInStreamBuf stream(octets.data(), static_cast<int>(octets.size()));
    fndm_BerDecoder decoder(&options);
    const int status = decoder.decode(&stream, record);
    FUZZ_CHECK(status == 0 || status == -1);
    FUZZ_CHECK(decoder.currentDepth() == 0);
    return status;
}

template <class Record>
std::string Encode(const Record& record) {
    fndsb_MemOutStreamBuf out;
    fndm_BerEncoder encoder(&out);
    FUZZ_CHECK(encoder.encode(record) == 0);
    return {out.data(), static_cast<std::size_t>(out.length())};
}

template <class Record>
void DecodeEncodeDecode(const std::string& octets, const fndm_BerDecoderOptions& options) {
    Record record;
    if (Decode(octets, options, &record) != 0) return;
    const std::string encoded = Encode(record);
    // The encoder nests as deep as the record; the decoder must take back what it let in.
    const fndm_BerDecoderOptions roomy(1 << 20, false);
    Record back;
    FUZZ_CHECK(Decode(encoded, roomy, &back) == 0);
    FUZZ_CHECK(back == record);
    FUZZ_CHECK(Encode(back) == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint32_t kind = input.Below(6);
    const int maxDepth = static_cast<int>(input.Below(40));
    const fndm_BerDecoderOptions options(maxDepth, input.Bool());
    const std::string octets = input.RestText();
    switch (kind) {
        case 0:
            DecodeEncodeDecode<vwap::SubscriptionRequest>(octets, options);
            break;
        case 1:
            DecodeEncodeDecode<vwap::DesubscriptionRequest>(octets, options);
            break;
        case 2:
            DecodeEncodeDecode<vwap::SubscriptionResponse>(octets, options);
            break;
        case 3:
            DecodeEncodeDecode<vwap::DesubscriptionResponse>(octets, options);
            break;
        case 4:
            DecodeEncodeDecode<bertest::Mixed>(octets, options);
            break;
        default:
            DecodeEncodeDecode<bertest::Tree>(octets, options);
            break;
    }
    return 0;
}
