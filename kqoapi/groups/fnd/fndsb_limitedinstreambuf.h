#pragma once

#include <climits>
#include <streambuf>

namespace OstraneLP {

// Reads through another stream buffer but never more than a limit of octets;
// at the limit it reports the end of input. The BER decoder narrows the limit
// to each definite-length element so that nothing inside one can read past
// its end, whatever the lengths inside claim.
class fndsb_LimitedInStreamBuf : public std::streambuf {
public:
    explicit fndsb_LimitedInStreamBuf(std::streambuf* source, int limit = INT_MAX);
    ~fndsb_LimitedInStreamBuf() override;
    fndsb_LimitedInStreamBuf(const fndsb_LimitedInStreamBuf&) = delete;
    fndsb_LimitedInStreamBuf& operator=(const fndsb_LimitedInStreamBuf&) = delete;

    // The octets that may still be read.
    int limit() const { return d_limit; }
    void setLimit(int limit) { d_limit = limit < 0 ? 0 : limit; }

protected:
    // The smaller of the limit and what the source has left; -1 at the limit.
    std::streamsize showmanyc() override;
    int_type underflow() override;
    int_type uflow() override;
    std::streamsize xsgetn(char_type* destination, std::streamsize count) override;

private:
    std::streambuf* d_source_p;
    int d_limit;
};

}  // namespace OstraneLP
