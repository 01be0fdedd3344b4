/*
 * Passes reads on to another stream buffer while counting down a limit. It sets up no get area of
 * its own, so reads arrive at these overrides and are counted. The source is borrowed and not
 * deleted here.
 */
#include "kqoapi/groups/fnd/fndsb_limitedinstreambuf.h"

#include <algorithm>

namespace OstraneLP {

fndsb_LimitedInStreamBuf::fndsb_LimitedInStreamBuf(std::streambuf* source, int limit)
    : d_source_p(source), d_limit(limit < 0 ? 0 : limit) {}

fndsb_LimitedInStreamBuf::~fndsb_LimitedInStreamBuf() = default;

std::streamsize fndsb_LimitedInStreamBuf::showmanyc() {
    if (d_limit == 0) return -1;
    const std::streamsize left = d_source_p->in_avail();
    return left <= 0 ? left : std::min<std::streamsize>(left, d_limit);
}

fndsb_LimitedInStreamBuf::int_type fndsb_LimitedInStreamBuf::underflow() {
    if (d_limit == 0) return traits_type::eof();
    // Peeking leaves the octet in the source, so the limit stays as it is.
    return d_source_p->sgetc();
}

fndsb_LimitedInStreamBuf::int_type fndsb_LimitedInStreamBuf::uflow() {
    if (d_limit == 0) return traits_type::eof();
    const int_type octet = d_source_p->sbumpc();
    // End of input consumed nothing, so only a real octet counts.
    if (!traits_type::eq_int_type(octet, traits_type::eof())) --d_limit;
    return octet;
}

std::streamsize fndsb_LimitedInStreamBuf::xsgetn(char_type* destination, std::streamsize count) {
    const std::streamsize wanted = std::min<std::streamsize>(count, d_limit);
    if (wanted <= 0) return 0;
    const std::streamsize got = d_source_p->sgetn(destination, wanted);
    // Subtracts what arrived, not what was asked: limit 10, 8 wanted and 5 delivered leaves 5.
    d_limit -= static_cast<int>(got);
    return got;
}

}  // namespace OstraneLP
