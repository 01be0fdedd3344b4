/*
 * Runs one HTTP request to its end on the calling thread, using a local event loop. Qt's signals
 * and a timer drive a Fetch object: the head is judged first, then the body is passed on in
 * pieces, and the finish settles the outcome and quits the loop. A stop from a callback or the
 * cancel check is recorded before the request is aborted, so the finish that follows cannot
 * overwrite it.
 */
#include "platform/ui/net/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <vector>

namespace platform::ui {
namespace {

// Also bounds how long a cancel goes unnoticed while no data arrives and the loop is free.
constexpr int kCancelPollMs = 20;

// Errors that mean no connection was made, provided no head was seen. RemoteHostClosedError is not
// among them, so a server that hangs up without a status ends as kIncomplete.
bool IsConnectionError(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::ConnectionRefusedError ||
           error == QNetworkReply::HostNotFoundError || error == QNetworkReply::TimeoutError ||
           error == QNetworkReply::SslHandshakeFailedError ||
           error == QNetworkReply::TemporaryNetworkFailureError ||
           error == QNetworkReply::NetworkSessionFailedError ||
           error == QNetworkReply::ProxyConnectionRefusedError ||
           error == QNetworkReply::ProxyNotFoundError || error == QNetworkReply::ProxyTimeoutError;
}

// One fetch's state while its loop runs.
class Fetch {
public:
    // A chunk size of 0 is raised to 1, because a zero-byte read would end the reading loop with
    // data still waiting.
    Fetch(QNetworkReply& reply, size_t chunkBytes, const FetchCallbacks& callbacks,
          QEventLoop& loop)
        : m_reply(reply),
          m_chunk(std::max<size_t>(chunkBytes, 1)),
          m_callbacks(callbacks),
          m_loop(loop) {}

    void OnHead() {
        // Called from several signals; this lets onResponse run at most once.
        if (m_headSeen || m_stopped) return;
        const int status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect's head is not the file's; the one followed comes next.
        if (status >= 300 && status < 400) return;
        m_headSeen = true;
        m_result.httpStatus = status;
        const QVariant length = m_reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) m_result.contentLength = length.toLongLong();
        // Judged before onResponse, so the caller hears only of a 200 answer.
        if (m_result.httpStatus != 200) return Stop(FetchOutcome::kNotFound);
        if (m_callbacks.onResponse && !m_callbacks.onResponse(m_result.contentLength))
            Stop(FetchOutcome::kStoppedByCaller);
    }

    void OnReadable() {
        // The body may be signalled before the head has been handled, and onResponse must come
        // before the first chunk.
        OnHead();
        std::vector<char> buffer(m_chunk);
        // Stop can be called by OnHead just above, in which case no byte is passed on.
        while (!m_stopped && m_reply.bytesAvailable() > 0) {
            if (IsCancelled()) return Stop(FetchOutcome::kCancelled);
            const qint64 read = m_reply.read(buffer.data(), static_cast<qint64>(m_chunk));
            if (read <= 0) return;
            m_result.received += read;
            if (m_callbacks.onChunk &&
                !m_callbacks.onChunk(buffer.data(), static_cast<size_t>(read)))
                return Stop(FetchOutcome::kStoppedByCaller);
        }
    }

    void OnFinished() {
        if (!m_stopped) {
            const QNetworkReply::NetworkError error = m_reply.error();
            if (error == QNetworkReply::NoError) {
                // Takes what is still buffered before the byte count is compared with the length.
                OnReadable();
                if (!m_stopped) {
                    OnHead();
                    // A length of -1 means the server gave none, and any count is whole. With a
                    // length of 1000, 900 received bytes are kIncomplete.
                    const bool whole =
                        m_result.contentLength < 0 || m_result.received == m_result.contentLength;
                    if (!m_stopped) {
                        m_result.outcome =
                            whole ? FetchOutcome::kComplete : FetchOutcome::kIncomplete;
                    }
                }
            } else {
                m_result.error = m_reply.errorString().toStdString();
                // Read again because OnHead may not have recorded a status, for example when it
                // passed over a redirect.
                m_result.httpStatus =
                    m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // A timeout before the head is kNoConnection; the same error after a 200 head
                // falls through to kIncomplete.
                if (IsConnectionError(error) && !m_headSeen) {
                    m_result.outcome = FetchOutcome::kNoConnection;
                } else if (m_result.httpStatus != 0 && m_result.httpStatus != 200) {
                    m_result.outcome = FetchOutcome::kNotFound;
                } else {
                    m_result.outcome = FetchOutcome::kIncomplete;
                }
            }
        }
        // Reached after a stop too, as this is what lets FetchUrl return.
        m_loop.quit();
    }

    // Covers the stretches when no data arrives and OnReadable is not called.
    void OnTick() {
        if (!m_stopped && IsCancelled()) Stop(FetchOutcome::kCancelled);
    }

    FetchResult Result() const { return m_result; }

private:
    bool IsCancelled() const { return m_callbacks.cancelled && m_callbacks.cancelled(); }

    void Stop(FetchOutcome outcome) {
        // Must be set before abort, which emits finished and so runs OnFinished inside this call;
        // the flag makes it keep the outcome given here.
        m_stopped = true;
        m_result.outcome = outcome;
        if (!m_reply.isFinished()) m_reply.abort();
    }

    QNetworkReply& m_reply;
    size_t m_chunk;
    // A reference to the caller's object, which lasts as long as the FetchUrl call.
    const FetchCallbacks& m_callbacks;
    QEventLoop& m_loop;
    FetchResult m_result;
    bool m_headSeen = false;
    bool m_stopped = false;
};

}  // namespace

FetchResult FetchUrl(const std::string& url, const std::string& agent, size_t chunkBytes,
                     const FetchCallbacks& callbacks) {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != "http" && address.scheme() != "https")) {
        FetchResult result;
        result.outcome = FetchOutcome::kNotFound;
        result.error = "not an http or https address";
        return result;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(agent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The file goes to disk as it comes: nothing is held back for a
    // decompression the server was never asked for.
    request.setRawHeader("Accept-Encoding", "identity");
    QEventLoop loop;
    QNetworkReply* reply = network.get(request);
    Fetch fetch(*reply, chunkBytes, callbacks, loop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&fetch, reply] {
        // Headers can change before a status is known; OnHead would read that as 0 and stop the
        // fetch as kNotFound.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) fetch.OnHead();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&fetch] { fetch.OnReadable(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&fetch] { fetch.OnFinished(); });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&fetch] { fetch.OnTick(); });
    ticker.start(kCancelPollMs);
    // A reply that has already finished would not emit the signal that quits the loop, so waiting
    // could last forever.
    if (!reply->isFinished())
        loop.exec();
    else
        fetch.OnFinished();
    // Result copies only the stored outcome, so it does not touch the deleted reply.
    delete reply;
    return fetch.Result();
}

}  // namespace platform::ui
