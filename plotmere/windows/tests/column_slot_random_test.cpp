/*
 * Saves one slot for each of ten kind numbers into a file, damages the bytes at random and loads
 * slots from the result. A load may fail, but it must leave a slot that can be used: whatever
 * column it holds is prepared with AfterLoad and then asked for its text, value and colours. The
 * fixed seed makes the rounds repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

// Slots of every kind, saved one after another as a layout does.
class SlotRandomTest : public TaggedRecordTest {
protected:
    std::vector<uint8_t> SeedLayout() {
        TestGrid grid;
        CQuoteItem& row = grid.AddRow("XYZ");
        std::vector<std::unique_ptr<CColumnSlot>> slots;
        // Kind 0 makes a slot without a column, so the empty form of the record is in the file
        // too.
        for (int32_t typeId : {1, 2, 3, 4, 5, 6, 7, 9, 12, 0}) {
            slots.push_back(std::make_unique<CColumnSlot>(kOwner, "Bid", 75, typeId, 17));
            if (CQuoteColumn* column = slots.back()->GetColumn()) {
                // Gives the columns condition lists that differ by kind: kind 9 passes 9 % 6 + 1 =
                // 4 and kind 12 passes 1.
                column->GetConditions().AddDefaultSet(typeId % 6 + 1);
                if (typeId == 9) static_cast<CQuoteColumnUser*>(column)->SetText(row, "12.5");
            }
        }
        const std::string path = PathOf("seed.bin");
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        for (const auto& slot : slots) slot->Save(file);
        file.Close();
        return ReadFile(path);
    }
};

TEST_F(SlotRandomTest, RandomBytesNeverBreakTheSlots) {
    const std::vector<uint8_t> seed = SeedLayout();
    ASSERT_FALSE(seed.empty());
    TestGrid grid;
    grid.AddRow("XYZ");
    std::mt19937 rng(7101);
    int damaged = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = seed;
        ApplyRandomEdits(bytes, rng, 8);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
        // Ten slots were saved; the last two loads read on past them.
        for (int i = 0; i < 12; ++i) {
            CColumnSlot slot(kOwner, 75);
            if (!slot.Load(file)) ++damaged;
            CQuoteColumn* column = slot.GetColumn();
            if (column == nullptr) continue;
            column->AfterLoad(grid);
            std::string text;
            double value;
            int32_t textColor;
            int32_t cellColor;
            column->GetText(*grid.rows[0], text);
            column->GetValue(*grid.rows[0], value);
            column->GetCellColors(*grid.rows[0], textColor, cellColor);
        }
    }
    EXPECT_GT(damaged, 0);  // the damage was noticed, not only survived
}

}  // namespace
