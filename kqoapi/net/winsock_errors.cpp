#include "kqoapi/net/winsock_errors.h"

#include <cerrno>

namespace kqoapi {
namespace {

struct ErrorPair {
    int winsock;
    int errnoValue;
};

// The first row of a Winsock number is its errno value; later rows only map errno values
// back. A non-blocking connect reports EINPROGRESS where Winsock reports "would block", and a
// send on a closed connection EPIPE where Winsock reports a reset, so both fold into the
// numbers the library already handles.
constexpr ErrorPair kWinsockErrors[] = {
    {10004, EINTR},
    {10009, EBADF},
    {10013, EACCES},
    {10014, EFAULT},
    {10022, EINVAL},
    {10024, EMFILE},
    {kWsaEwouldblock, EWOULDBLOCK},
    {kWsaEwouldblock, EAGAIN},
    {kWsaEwouldblock, EINPROGRESS},
    {10037, EALREADY},
    {10038, ENOTSOCK},
    {10039, EDESTADDRREQ},
    {10040, EMSGSIZE},
    {10041, EPROTOTYPE},
    {10042, ENOPROTOOPT},
    {10043, EPROTONOSUPPORT},
    {10045, EOPNOTSUPP},
    {10047, EAFNOSUPPORT},
    {10048, EADDRINUSE},
    {10049, EADDRNOTAVAIL},
    {10050, ENETDOWN},
    {10051, ENETUNREACH},
    {10052, ENETRESET},
    {10053, ECONNABORTED},
    {kWsaEconnreset, ECONNRESET},
    {kWsaEconnreset, EPIPE},
    {10055, ENOBUFS},
    {10056, EISCONN},
    {10057, ENOTCONN},
    {10058, ESHUTDOWN},
    {10060, ETIMEDOUT},
    {10061, ECONNREFUSED},
    {10064, EHOSTDOWN},
    {10065, EHOSTUNREACH},
};

}  // namespace

int WinsockErrorFromErrno(int errnoValue) {
    for (const ErrorPair& pair : kWinsockErrors) {
        if (pair.errnoValue == errnoValue) return pair.winsock;
    }
    return kWsaSyscallFailure;
}

int ErrnoFromWinsockError(int winsockError) {
    for (const ErrorPair& pair : kWinsockErrors) {
        if (pair.winsock == winsockError) return pair.errnoValue;
    }
    return 0;
}

}  // namespace kqoapi
