#include "services/ownserver/server/field_values.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/market/calendar.h"
#include "services/market/security_universe.h"

namespace ownserver {
namespace {

// Every stock's shares short, this period's and the prior one's, stay a few
// percent to some tens of its float on every day of two years, and move
// from day to day as the other figures do.
TEST(FieldValues, SharesShortStayAPlausibleShareOfTheFloat) {
    const int64_t first = market::DayNumber(20240101);
    int stocks = 0;
    for (const market::SecurityInfo& security : market::SecurityUniverse()) {
        if (!FieldApplies("SharesShort", security.kind)) continue;
        ++stocks;
        SCOPED_TRACE(security.security);
        for (const char* key : {"SharesShort", "PriorSharesShort"}) {
            double lowest = 1.0;
            double highest = 0.0;
            for (int64_t day = first; day < first + 730; ++day) {
                const int32_t date = market::DateOfDay(day);
                const double floatShares = FieldValue("RealFloat", security.security, date);
                const double shortShares = FieldValue(key, security.security, date);
                ASSERT_GT(floatShares, 0) << date;
                ASSERT_GT(shortShares, 0) << key << " " << date;
                ASSERT_LT(shortShares, floatShares) << key << " " << date;
                // Shares short are given in hundredths.
                const double rounding = 0.005 / floatShares;
                const double share = shortShares / floatShares;
                ASSERT_GE(share, kLeastShortShare - rounding) << key << " " << date;
                ASSERT_LE(share, kMostShortShare + rounding) << key << " " << date;
                lowest = std::min(lowest, share);
                highest = std::max(highest, share);
            }
            EXPECT_GT(highest - lowest, 0.1) << key;
        }
    }
    EXPECT_GT(stocks, 5);
}

}  // namespace
}  // namespace ownserver
