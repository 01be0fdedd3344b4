/*
 * Checks how the drawing defaults for line tools survive a trip to disk and back. The tests edit
 * one process-wide set of defaults, save it to a file in a temporary user data folder, reset the
 * set and load it again. Saving depends on the changed flag, which the tests raise by hand after
 * an edit. The remaining cases feed the loader missing, shortened and damaged files, and make a
 * write fail halfway through the set's life.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/testing/file_size_limit.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/charts/tools/line_defaults.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

// Every test starts from the built-in defaults in a fresh user data folder
// and leaves the process-wide defaults as it found them.
class LineDefaultsFile : public ::testing::Test {
protected:
    // The constructor body runs after the members are set up and the destructor body before they
    // go, so both resets happen while the temporary folder is in place.
    LineDefaultsFile() { ResetLineDefaults(); }
    ~LineDefaultsFile() override { ResetLineDefaults(); }

    // A file that can't be opened gives an empty vector.
    std::vector<uint8_t> FileBytes() const {
        std::ifstream in(LineDefaultsFilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(LineDefaultsFilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Edits every kind of setting the file holds.
    static void Customise(CLineDefaults& d) {
        d.trendLine.m_risingColor = 0x010203;
        d.ray.m_width = 2;
        d.extendedRay.m_penStyle = 2;
        d.speedResistance.m_markerType = 4;
        d.extension.color = 0x0A0B0C;
        d.extension.width = 5;
        d.extension.levels.Clear();
        CToolLevel level(261.8, 0x00AA00);
        level.priceLabel = 0;
        level.style.m_width = 2;
        d.extension.levels.Add(level);
        d.retracement.width = 1;
        d.retracement.levels.At(2).enabled = 0;
        d.retracement.levels.Add(CToolLevel(-23.6, 0x808080));
    }

    // The order matters: userData takes its path from folder, and being declared later it is
    // destroyed first, before the folder.
    TempFolder folder{"line_defaults"};
    platform::ScopedUserDataFolder userData{folder.Path().string()};
};

TEST_F(LineDefaultsFile, RoundTripReplacesTheLevelListsWhole) {
    EXPECT_EQ(LineDefaultsFilePath(), folder.PathOf("LineDefaults.cfg"));
    Customise(GetLineDefaults());
    // Editing the fields doesn't raise the flag, and without it the save would write nothing.
    GetLineDefaults().changed = true;
    ASSERT_TRUE(SaveLineDefaults());
    EXPECT_FALSE(GetLineDefaults().changed);
    // A separate set with the same edits, so the comparison doesn't lean on the process-wide one.
    CLineDefaults expected;
    Customise(expected);

    // Read at two starts in a row: the file's lists replace the built-in six
    // each time, never piling up.
    for (int start = 0; start < 2; ++start) {
        // The second pass loads on top of the first one's result; a loader that appended would end
        // with 14 retracement levels instead of 7.
        if (start == 0) ResetLineDefaults();
        ASSERT_TRUE(LoadLineDefaults());
        const CLineDefaults& d = GetLineDefaults();
        EXPECT_EQ(d.trendLine, expected.trendLine);
        EXPECT_EQ(d.ray, expected.ray);
        EXPECT_EQ(d.extendedRay, expected.extendedRay);
        EXPECT_EQ(d.speedResistance, expected.speedResistance);
        EXPECT_EQ(d.extension.color, expected.extension.color);
        EXPECT_EQ(d.extension.width, 5);
        EXPECT_EQ(d.extension.levels, expected.extension.levels);
        // Customise leaves this colour alone, so the built-in value has to come back from the file
        // too.
        EXPECT_EQ(d.retracement.color, 0xFFCCCCu);
        EXPECT_EQ(d.retracement.width, 1);
        ASSERT_EQ(d.retracement.levels.GetCount(), 7);
        EXPECT_EQ(d.retracement.levels, expected.retracement.levels);
    }
}

TEST_F(LineDefaultsFile, WrittenOnlyWhenChanged) {
    Customise(GetLineDefaults());
    // Having nothing to write counts as success.
    EXPECT_TRUE(SaveLineDefaults());
    EXPECT_FALSE(std::filesystem::exists(LineDefaultsFilePath()));
    EXPECT_FALSE(LoadLineDefaults());  // no file: the defaults stay
    // The 5 comes from Customise, so a failed load keeps the current values and doesn't go back to
    // the built-in ones.
    EXPECT_EQ(GetLineDefaults().extension.width, 5);

    GetLineDefaults().changed = true;
    EXPECT_TRUE(SaveLineDefaults());
    EXPECT_TRUE(std::filesystem::exists(LineDefaultsFilePath()));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "LineDefaults.cfg");  // no temporary left
    }
}

TEST_F(LineDefaultsFile, AFailedWriteKeepsTheOldFile) {
    GetLineDefaults().changed = true;
    ASSERT_TRUE(SaveLineDefaults());
    const std::vector<uint8_t> before = FileBytes();
    Customise(GetLineDefaults());
    GetLineDefaults().changed = true;
    {
        // The disk takes nothing more.
        const platform::FileSizeLimit full(0);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(SaveLineDefaults());
    }
    // The flag stays up after a failure, so a later save tries again.
    EXPECT_TRUE(GetLineDefaults().changed);
    EXPECT_EQ(FileBytes(), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "LineDefaults.cfg");  // no temporary left
    }
}

TEST_F(LineDefaultsFile, AFileMissingPartsKeepsTheirDefaults) {
    // Only the first group: the trend-line family's styles.
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(LineDefaultsFilePath(), CTaggedFile::kModeWrite));
        // The group is short as well: it holds one style, which the loader gives to the trend
        // line, while the ray keeps its default.
        file.BeginGroup();
        CSlopeLineStyle style;
        style.m_width = 7;
        style.Save(file);
        file.EndGroup();
        // Closed before loading, which opens the same file by its path.
        file.Close();
    }
    // A file that ends early still loads successfully.
    ASSERT_TRUE(LoadLineDefaults());
    const CLineDefaults& d = GetLineDefaults();
    EXPECT_EQ(d.trendLine.m_width, 7);
    EXPECT_EQ(d.ray, CSlopeLineStyle());
    EXPECT_EQ(d.extension.levels, CToolLevelList::BuiltIn());
    EXPECT_EQ(d.retracement.levels, CToolLevelList::BuiltIn());
    EXPECT_EQ(d.retracement.color, 0xFFCCCCu);
}

TEST_F(LineDefaultsFile, RandomBytesNeverCrashTheReader) {
    Customise(GetLineDefaults());
    GetLineDefaults().changed = true;
    ASSERT_TRUE(SaveLineDefaults());
    const std::vector<uint8_t> valid = FileBytes();
    // A fixed seed gives the same byte sequences on each run, so a failing round can be repeated.
    std::mt19937 random(122);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes;
        // Even rounds damage a valid file in 1 to 5 places, and those divisible by 3 also cut it,
        // possibly to nothing. Round 6, for example, overwrites 2 bytes and then cuts. Odd rounds
        // are random from the second byte on.
        if (round % 2 == 0) {
            bytes = valid;
            for (int k = 0; k < 1 + round % 5; ++k) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            }
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
        } else {
            bytes.resize(random() % 300);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            // An empty buffer has no first byte to set.
            if (!bytes.empty()) bytes[0] = 254;
        }
        WriteBytes(bytes);
        // Starting from the built-in lists keeps the levels of an earlier round out of the count
        // below.
        ResetLineDefaults();
        // Whatever the bytes are, even none, loading succeeds; it reports failure when the file
        // doesn't exist.
        EXPECT_TRUE(LoadLineDefaults());
        // A list read from the file is never longer than what the file holds;
        // one it doesn't reach stays the built-in six.
        const int32_t levels = GetLineDefaults().retracement.levels.GetCount();
        EXPECT_LE(levels, std::max<int32_t>(6, static_cast<int32_t>(bytes.size())));
    }
}

}  // namespace
