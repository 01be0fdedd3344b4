/*
 * Passes series requests on to the routing member and gives access to the request queue and the
 * index names. Most methods are plain forwards, so locking and failure results are those of the
 * member called. The queue methods work with two numbers: the entry id a line is tagged with, and
 * the connection generation, which rises with each successful Connect.
 */
#include "plotmere/core/series/data_series.h"
#include "plotmere/server/connection/server_connection.h"

// The series requests the connection serves go to its routing; the routing
// sends what it needs through the connection's queue.

CDataSeries* CServerConnection::GetSeries(const std::string& symbol, int32_t interval,
                                          int32_t sessionStart, int32_t sessionEnd,
                                          int32_t barCount, platform::ui::WindowHandle client,
                                          bool seasonal) {
    return m_routing.GetSeries(symbol, interval, sessionStart, sessionEnd, barCount, client,
                               seasonal);
}

CSeriesCacheEntry* CServerConnection::RouteRequest(const SeriesRequest& request) {
    return m_routing.RouteRequest(request);
}

void CServerConnection::ReleaseSeries(CDataSeries* series, platform::ui::WindowHandle client) {
    m_routing.ReleaseSeries(series, client);
}

std::optional<PairToCalculate> CServerConnection::CopyPair(const CDataSeries* series) {
    return m_routing.CopyPair(series);
}

bool CServerConnection::CreateBarSeries(CSeriesCacheEntry& entry) {
    return m_routing.CreateBarSeries(entry);
}

bool CServerConnection::CreateBarSeriesForEntry(uint32_t entryId) {
    return m_routing.CreateBarSeriesForEntry(entryId);
}

void CServerConnection::ResubmitRequests() {
    m_routing.ResubmitRequests();
}

void CServerConnection::OnIndexListsLoaded() {
    m_routing.OnIndexListsLoaded();
}

int32_t CServerConnection::RequestSqueezeData(CDataSeries& series) {
    return m_routing.RequestSqueezeData(series);
}

CSeriesCacheEntry* CServerConnection::RequestSeasonality(CDataSeries& series, int32_t firstArray) {
    return m_routing.RequestSeasonality(series, firstArray);
}

void CServerConnection::RequestFieldValues(CDataSeries* series, int32_t firstArray,
                                           const std::vector<std::string>& names) {
    m_routing.RequestFieldValues(series, firstArray, names);
}

// The entry id travels with the line, so that WithdrawUnsentLines can later pick out this entry's
// lines; a line queued without it could not be matched.
void CServerConnection::QueueDataLine(uint32_t entryId, std::string_view payload) {
    QueueTagged(kVerbData, payload, entryId);
}

bool CServerConnection::LookupIndexName(std::string_view symbol, std::string* name) const {
    return m_lists.LookupIndexName(symbol, name);
}

uint64_t CServerConnection::ForgetLinesOfEarlierConnections() {
    // The generation is read once, so the number used for the queue and the number returned agree
    // even if a reconnect raises it in between. The caller can hand the returned value to
    // WithdrawUnsentLines.
    const uint64_t generation = m_generation.load();
    m_queue.ForgetTakenBefore(generation);
    return generation;
}

bool CServerConnection::WithdrawUnsentLines(uint32_t entryId, uint64_t generation) {
    return m_queue.WithdrawUnlessTaken(entryId, generation);
}
