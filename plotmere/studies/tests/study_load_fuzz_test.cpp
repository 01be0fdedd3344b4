/*
 * Feeds damaged and random bytes to the load code of the kit's studies and of those the factory
 * can make, looking for crashes rather than wrong values. A valid record is saved once per kind;
 * each round then gives a damaged copy of it, or wholly random bytes, to a newly made study, which
 * loads, binds its input and saves again. One seeded generator runs through all kinds, so adding
 * or reordering kinds changes the bytes that later kinds meet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/properties_study.h"
#include "plotmere/studies/testing/test_studies.h"

namespace {

using study_kit::FakeChart;

// Bytes a reader meets in damaged layouts: group markers, item types, and
// the values that were there.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_random(seed) {}

    std::vector<uint8_t> Damaged(std::vector<uint8_t> bytes) {
        // One to six edits on the by-value copy: the caller's record stays whole, so damage
        // doesn't add up from round to round.
        const int edits = Below(6) + 1;
        for (int i = 0; i < edits; ++i) Edit(bytes);
        return bytes;
    }

    std::vector<uint8_t> Fresh() {
        std::vector<uint8_t> bytes(static_cast<size_t>(Below(200)));
        for (uint8_t& b : bytes) b = Byte();
        return bytes;
    }

    // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined; Edit
    // therefore tests for an empty vector before asking for an index.
    int Below(int n) { return static_cast<int>(m_random() % static_cast<uint32_t>(n)); }

private:
    uint8_t Byte() {
        static constexpr uint8_t kTelling[] = {254, 255, 1, 2, 3, 4, 5, 0, 0xFF, 0x7F, 0x80};
        // About one byte in three comes from the table, the others from the generator's low eight
        // bits.
        if (Below(3) == 0) return kTelling[Below(static_cast<int>(std::size(kTelling)))];
        return static_cast<uint8_t>(m_random());
    }

    void Edit(std::vector<uint8_t>& bytes) {
        const auto at = [&] {
            return bytes.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(bytes.size())));
        };
        switch (Below(4)) {
            case 0:
                if (!bytes.empty()) bytes[at()] = Byte();
                break;
            case 1:
                // Works on an empty vector too, where at() is 0; otherwise the byte lands before
                // an existing one, never after the last.
                bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at()), Byte());
                break;
            case 2:
                if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at()));
                break;
            default:
                // Cuts the record short: at() is below the size, so a vector that isn't empty
                // loses at least its last byte.
                bytes.resize(at());
                break;
        }
    }

    std::mt19937 m_random;
};

struct StudyLoadFuzzKind {
    std::string name;
    StudyMaker maker;
};

// Every kind the factory makes, and the kit's studies, whose records cover
// each group and item kind of the declared records.
std::vector<StudyLoadFuzzKind> StudyLoadFuzzKinds() {
    std::vector<StudyLoadFuzzKind> kinds{
        {"PropertiesStudy", MakeStudy<study_kit::PropertiesStudy>},
        {"AverageStudy", MakeStudy<study_kit::AverageStudy>},
        {"IntervalAverageStudy", MakeStudy<study_kit::IntervalAverageStudy>},
        {"DifferenceStudy", MakeStudy<study_kit::DifferenceStudy>},
    };
    for (const StudyCatalogEntry& entry : StudyCatalog()) {
        // Catalog entries without a maker are left out, so the test never calls a null one.
        if (StudyMaker maker = GetStudyMaker(entry.commandId))
            kinds.push_back({entry.className, maker});
    }
    return kinds;
}

class StudyLoadFuzzTest : public TaggedFileTest {
protected:
    std::vector<uint8_t> Record(const CStudy& study) {
        const std::string path = PathOf("valid.bin");
        CTaggedFile file;
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        study.Save(file);
        file.Close();
        return ReadFile(path);
    }

    // Load, resolve and save again: none of it may crash, leak or read out
    // of bounds, whatever the bytes.
    void LoadAndSave(const StudyLoadFuzzKind& kind, const std::vector<uint8_t>& bytes) {
        std::unique_ptr<CStudy> study = kind.maker(nullptr, &chart.Data(), -1);
        ASSERT_NE(study, nullptr);
        {
            CTaggedFile file;
            ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
            study->Load(file);
        }
        study->ResolveInput(chart.InputsForLoading());
        CTaggedFile out;
        ASSERT_TRUE(out.Open(PathOf("again.bin"), CTaggedFile::kModeWrite));
        study->Save(out);
        out.Close();
    }

    TestSeriesRouter router;
    FakeChart chart{router};
};

TEST_F(StudyLoadFuzzTest, DamagedRecordsNeverHurtAnyStudysLoad) {
    Mutator mutator(20261212);
    for (const StudyLoadFuzzKind& kind : StudyLoadFuzzKinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CStudy> model = kind.maker(&chart.Root(), &chart.Data(), 1);
        ASSERT_NE(model, nullptr);
        const std::vector<uint8_t> valid = Record(*model);
        model.reset();
        for (int i = 0; i < 300; ++i) {
            LoadAndSave(kind, mutator.Below(4) == 0 ? mutator.Fresh() : mutator.Damaged(valid));
            // A failed ASSERT in LoadAndSave returns only from that method, so the loop has to
            // stop itself.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
