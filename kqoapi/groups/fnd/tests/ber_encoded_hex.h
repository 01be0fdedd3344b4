#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"

namespace OstraneLP::bertest {

// Our encoding of a record as "30 80 ..." hex; a failed encode fails the test.
template <class Record>
std::string encodedHex(const Record& record) {
    fndsb_MemOutStreamBuf buffer;
    fndm_BerEncoder encoder(&buffer);
    EXPECT_EQ(0, encoder.encode(record));
    return hexOf(buffer);
}

}  // namespace OstraneLP::bertest
