/*
 * Builds the bodies of history replies from dated points. Each body function writes its own counts
 * first and then passes the points to AppendPoints, which chooses the layout by compression. The
 * points travel as spans over the caller's data, so they are not copied until they are written.
 * All output is appended to one vector, which makes the order of the calls the order on the wire.
 */
#include "services/kqocomm/codec/history_replies.h"

#include "services/kqocomm/codec/lzw_compressor.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

// A date of 4 bytes and a double of 8; a record adds a zero word between them and comes to 16.
constexpr size_t kPlainPointSize = 12;
constexpr size_t kRecordPointSize = 16;

// Runs of points in the order a reply lists them.
using PointRuns = std::vector<std::span<const DatedValue>>;

void AppendRecords(const PointRuns& runs, std::vector<uint8_t>& out) {
    WireWriter w(out);
    for (const auto& run : runs)
        for (const DatedValue& point : run) {
            w.I32(point.date);
            w.U32(0);
            w.IeeeDouble(point.value);
        }
}

void AppendPoints(const PointRuns& runs, Compression compression, std::vector<uint8_t>& body) {
    if (compression == Compression::Interleaved) return AppendRecords(runs, body);
    // The compressor takes its input whole, so the records are gathered apart first. Only the
    // points are packed: the counts already in the body stay readable.
    if (compression == Compression::Lzw) {
        std::vector<uint8_t> records;
        AppendRecords(runs, records);
        const std::vector<uint8_t> packed = LzwCompress(records);
        body.insert(body.end(), packed.begin(), packed.end());
        return;
    }
    // Two passes over the same runs: two points give 4 + 4 bytes of dates, then 8 + 8 of values,
    // 24 in all.
    WireWriter w(body);
    for (const auto& run : runs)
        for (const DatedValue& point : run) w.I32(point.date);
    for (const auto& run : runs)
        for (const DatedValue& point : run) w.IeeeDouble(point.value);
}

}  // namespace

size_t BytesPerPoint(Compression compression) {
    switch (compression) {
        case Compression::Plain:
            return kPlainPointSize;
        case Compression::Interleaved:
            return kRecordPointSize;
        case Compression::Lzw:
            break;
    }
    // Packed size depends on the data, so this is a bound worked out from the record size.
    return MostLzwBytes(kRecordPointSize);
}

std::vector<uint8_t> HistoryReplyBody(std::span<const HistorySecurity> securities,
                                      int32_t fieldCount, Compression compression,
                                      bool withFieldMask) {
    PointRuns runs;
    size_t total = 0;
    for (const HistorySecurity& security : securities)
        for (const auto& run : security.fields) {
            runs.emplace_back(run);
            total += run.size();
        }
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(total));
    w.I32(static_cast<int32_t>(compression));
    w.U32(static_cast<uint32_t>(securities.size()));
    w.I32(fieldCount);
    if (withFieldMask) w.U32(0);
    for (const HistorySecurity& security : securities) w.I32(security.status);
    // A security with fewer runs than fieldCount still gets fieldCount counts: one run of 5 points
    // with fieldCount 3 gives 5, 0, 0. It must not have more runs than that, as the total and the
    // points take in every run.
    for (const HistorySecurity& security : securities)
        for (int32_t f = 0; f < fieldCount; ++f)
            w.U32(f < static_cast<int32_t>(security.fields.size())
                      ? static_cast<uint32_t>(security.fields[f].size())
                      : 0);
    AppendPoints(runs, compression, body);
    return body;
}

std::vector<uint8_t> PointsReplyBody(std::span<const DatedValue> points) {
    std::vector<uint8_t> body;
    WireWriter(body).U32(static_cast<uint32_t>(points.size()));
    AppendPoints({points}, Compression::Plain, body);
    return body;
}

std::vector<uint8_t> ExtendedPointsReplyBody(std::span<const DatedValue> points,
                                             Compression compression) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(points.size()));
    w.I32(static_cast<int32_t>(compression));
    AppendPoints({points}, compression, body);
    return body;
}

}  // namespace kqocomm
