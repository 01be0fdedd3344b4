#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

inline constexpr int kIntradayTickSize = 16;
inline constexpr int kCompactTickSize = 8;

// Turns the intraday tick records of time-series and raw-tick replies into 40-byte tick items.
// Compact records carry the current time from one record to the next, so one decoder serves
// one reply. Times are left as carried: the reply shifts them all at the end.
class IntradayTickDecoder {
public:
    // compact: 8-byte {field id, value} records; ccStrings: each 16-byte tick adds an entry to
    // the cc strings area (time-series replies with the cc-strings feature on).
    IntradayTickDecoder(bool compact, bool ccStrings)
        : m_compact(compact), m_ccStrings(ccStrings) {}

    // Decodes the record at data into item. Returns the record's length, or -1917 when it runs
    // past the bytes available; produced tells whether the record gave an item.
    long Decode(const unsigned char* data, std::size_t available, unsigned char* item,
                bool& produced);

    // Decodes records back to back into at most maxItems items; the count, or -1917.
    int DecodeAll(const unsigned char* data, std::size_t length, unsigned char* items,
                  int maxItems);

private:
    long DecodeCompact(const unsigned char* data, unsigned char* item, bool& produced);
    long DecodeExtended(const unsigned char* data, std::size_t available, unsigned char* item,
                        bool& produced);

    bool m_compact;
    bool m_ccStrings;
    std::int32_t m_currentTime = 0;
};

}  // namespace kqoapi
