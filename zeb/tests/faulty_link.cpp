/*
 * One thread owns both sockets and does the relaying, so only the fault queue, the stop flag and
 * the connection count are shared, under m_mutex. Post queues a fault and wakes the thread; each
 * round of Run then applies the faults, accepts, reads both ends and lets PassMessages forward
 * what is complete. Service bytes collect in m_fromService until a whole message is there, while
 * library bytes are written straight through. ClosePair ends a connection and resets what belongs
 * to it.
 */
#include "zeb/tests/faulty_link.h"

#include <algorithm>

#include "platform/base/net/poll_set.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"

namespace zeb::testing {
namespace {

constexpr std::int32_t kHandshakeAgain = 984;
// Also the limit for connecting to the service.
constexpr int kWriteTimeoutMs = 5000;

// The length word of the message at bytes.
std::uint32_t LengthWord(const std::uint8_t* bytes) {
    // Big-endian: bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300.
    return std::uint32_t{bytes[4]} << 24 | std::uint32_t{bytes[5]} << 16 |
           std::uint32_t{bytes[6]} << 8 | bytes[7];
}

std::vector<std::uint8_t> HandshakeAgain() {
    kqocomm::MsgHeader header;
    header.type = kHandshakeAgain;
    header.requestId = 0;
    header.serviceCode = 0;
    return kqocomm::EncodeMessage(header, {}, false);
}

// A reply of 200 bytes, of which the library gets the head alone.
std::vector<std::uint8_t> FirstPartOfAReply() {
    std::vector<std::uint8_t> whole = kqocomm::EncodeMessage(kqocomm::ReplyHeader(0, 38, 0),
                                                             std::vector<std::uint8_t>(112), false);
    whole.resize(40);
    return whole;
}

// A message 12 bytes long: shorter than any header.
std::vector<std::uint8_t> Malformed() {
    return {0, 0, 3, 0xC2, 0, 0, 0, 12, 0, 0, 0, 0};
}

}  // namespace

bool FaultyLink::Start(std::uint16_t servicePort) {
    m_servicePort = servicePort;
    if (!m_listener.Listen("127.0.0.1", 0)) return false;
    // Started last, so the thread can read m_servicePort without the lock.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void FaultyLink::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The thread waits without a timeout, so without this signal the join could block forever.
    m_wake.Signal();
    if (m_thread.joinable()) m_thread.join();
}

void FaultyLink::Post(Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(fault);
    m_wake.Signal();
}

int FaultyLink::Connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

void FaultyLink::Run() {
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
        platform::PollSet poll;
        poll.Add(m_wake);
        const std::size_t listener = poll.Add(m_listener.Handle(), true, false);
        // While stalled neither socket is polled or read, so the end of a stream also goes
        // unnoticed until Resume.
        const bool relaying = !m_stalled && m_library.IsValid();
        const std::size_t library = relaying ? poll.Add(m_library.Handle(), true, false) : 0;
        const bool serviceOpen = relaying && !m_deaf && m_service.IsValid();
        const std::size_t service = serviceOpen ? poll.Add(m_service.Handle(), true, false) : 0;
        poll.Wait(-1);
        // Consumed before the faults are taken: a fault posted after the swap signals again and
        // wakes the next wait.
        m_wake.Consume();
        std::deque<Fault> faults;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            faults.swap(m_faults);
        }
        for (const Fault fault : faults) Apply(fault);
        if (poll.IsReadable(listener)) Accept();
        // Validity is checked again because a fault or Accept may have closed the pair since the
        // poll.
        if (relaying && m_library.IsValid() &&
            (poll.IsReadable(library) || poll.HasFailed(library))) {
            const platform::IoResult read = m_library.Read(chunk.data(), chunk.size());
            if (read.status == platform::IoStatus::Ok) {
                // After a malformed message the library's bytes are still read but discarded,
                // which is how its closing gets noticed.
                if (m_service.IsValid() && !m_deaf)
                    m_service.WriteAll(chunk.data(), read.bytes, kWriteTimeoutMs);
            } else if (read.status != platform::IoStatus::WouldBlock) {
                ClosePair();
            }
        }
        if (serviceOpen && m_service.IsValid() &&
            (poll.IsReadable(service) || poll.HasFailed(service))) {
            const platform::IoResult read = m_service.Read(chunk.data(), chunk.size());
            if (read.status == platform::IoStatus::Ok) {
                m_fromService.insert(m_fromService.end(), chunk.begin(),
                                     chunk.begin() + static_cast<std::ptrdiff_t>(read.bytes));
            } else if (read.status != platform::IoStatus::WouldBlock) {
                // Complete messages go out first, since ClosePair clears the buffer.
                PassMessages();
                ClosePair();
            }
        }
        PassMessages();
    }
    ClosePair();
}

void FaultyLink::Accept() {
    platform::TcpSocket accepted = m_listener.Accept();
    if (!accepted.IsValid()) return;
    // One pair at a time: a new connection replaces the old one, which must be closed before
    // m_library is overwritten.
    ClosePair();
    m_library = std::move(accepted);
    m_service = platform::TcpSocket::ConnectLoopback(m_servicePort, kWriteTimeoutMs);
    {
        std::lock_guard lock(m_mutex);
        // Counted even if the service then can't be reached.
        ++m_connections;
    }
    if (!m_service.IsValid()) {
        ClosePair();
        return;
    }
    if (m_handshakeOnConnect) ToLibrary(HandshakeAgain());
}

void FaultyLink::Apply(Fault fault) {
    switch (fault) {
        case Fault::Drop:
            if (ToLibrary(FirstPartOfAReply())) ClosePair();
            break;
        case Fault::Malformed:
            if (ToLibrary(Malformed())) {
                m_deaf = true;
                m_service.Close();
            }
            break;
        case Fault::Stall:
            // Unlike m_deaf, this outlasts the connection; ClosePair doesn't reset it.
            m_stalled = true;
            break;
        case Fault::Resume:
            m_stalled = false;
            break;
        case Fault::Handshake:
            ToLibrary(HandshakeAgain());
            break;
        case Fault::HandshakeOnConnect:
            m_handshakeOnConnect = true;
            break;
    }
}

void FaultyLink::PassMessages() {
    if (m_stalled || m_deaf) return;
    std::size_t passed = 0;
    while (m_fromService.size() - passed >= 8) {
        // At least 8, so a length word of 0 can't keep the loop from advancing. With 30 bytes
        // buffered and lengths 12 and 40, the first message passes and the other 18 bytes wait for
        // the rest.
        const std::size_t length =
            std::max<std::size_t>(LengthWord(m_fromService.data() + passed), 8);
        if (m_fromService.size() - passed < length) break;
        if (!m_library.IsValid() ||
            !m_library.WriteAll(m_fromService.data() + passed, length, kWriteTimeoutMs))
            break;
        passed += length;
    }
    m_fromService.erase(m_fromService.begin(),
                        m_fromService.begin() + static_cast<std::ptrdiff_t>(passed));
}

// False also when no library is connected, so Drop and Malformed then change nothing.
bool FaultyLink::ToLibrary(const std::vector<std::uint8_t>& bytes) {
    return m_library.IsValid() && m_library.WriteAll(bytes.data(), bytes.size(), kWriteTimeoutMs);
}

void FaultyLink::ClosePair() {
    m_library.Close();
    m_service.Close();
    m_fromService.clear();
    m_deaf = false;
}

}  // namespace zeb::testing
