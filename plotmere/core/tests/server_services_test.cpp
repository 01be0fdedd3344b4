/*
 * Checks that GetServerServices gives a usable object whether or not a service is installed.
 * Without one, lookups return empty strings or null and requests leave the series as it was. A
 * FakeServerServices takes over for as long as it lives, after which the empty answers return.
 */
#include <gtest/gtest.h>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"

namespace {

// Nothing installed: no sectors, groups or pairs, an empty catalogue, and
// requests that ask nothing.
TEST(ServerServicesTest, TheNullServiceAnswersNothing) {
    IServerServices& services = GetServerServices();
    EXPECT_EQ(services.GetSectorCode(3), "");
    EXPECT_EQ(services.GetGroupCode(3), "");
    EXPECT_EQ(services.GetSectorName(3, true), "");
    EXPECT_EQ(services.GetGroupName(3, false), "");
    EXPECT_EQ(services.FindDataType("QTD", kAnyDataType), nullptr);
    EXPECT_EQ(services.FindPair("#IBM-MSFT"), nullptr);
    CDataSeries series("IBM", -1, 0, 0);
    EXPECT_EQ(services.RequestSqueezeData(series), 0);
    // No array may have been added: a request that asks nothing must not leave an empty one
    // behind.
    EXPECT_EQ(series.FindArray("SqzConf"), -1);
    EXPECT_EQ(services.RequestSeasonality(series, 5), nullptr);
}

TEST(ServerServicesTest, AnInstalledServiceAnswersUntilItGoes) {
    {
        // Constructing the fake is enough to install it, and the inner scope ends its life before
        // the last check.
        FakeServerServices fake;
        fake.sectors[3] = {"SIDX_3", "Technology", "Tech"};
        fake.groups[7] = {"GIDX_7", "Semiconductors", "Chips"};
        IServerServices& services = GetServerServices();
        EXPECT_EQ(&services, &fake);
        EXPECT_EQ(services.GetSectorCode(3), "SIDX_3");
        EXPECT_EQ(services.GetSectorName(3, false), "Technology");
        EXPECT_EQ(services.GetSectorName(3, true), "Tech");
        EXPECT_EQ(services.GetGroupName(7, true), "Chips");
        EXPECT_EQ(services.GetGroupCode(8), "");
        CDataSeries series("IBM", -1, 0, 0);
        // The request both creates the two arrays on the series and records its address, which is
        // compared below.
        EXPECT_EQ(services.RequestSqueezeData(series), 1);
        EXPECT_GE(series.FindArray("SqzConf"), 0);
        EXPECT_GE(series.FindArray("SqzRow"), 0);
        EXPECT_EQ(fake.squeezeRequests, std::vector<CDataSeries*>{&series});
    }
    EXPECT_EQ(GetServerServices().GetSectorCode(3), "");
}

}  // namespace
