#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/properties_study.h"

namespace {

using study_kit::AverageStudy;
using study_kit::FakeChart;
using study_kit::KitStudy;
using study_kit::PropertiesStudy;
using P = PropertiesStudy;

// A band list as a list-keeping study saves it: a group holding a group with
// the count (131), then a group of bands, each a group holding a group with
// its value (147) and the band's style.
class BandList {
public:
    struct Band {
        double value = 0.0;
        CPlotStyle style;
    };

    void Add(double value) {
        auto band = std::make_unique<Band>();
        band->value = value;
        m_bands.push_back(std::move(band));
    }
    const std::vector<std::unique_ptr<Band>>& Bands() const { return m_bands; }

    void Save(CTaggedFile& file) const {
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(131, static_cast<int32_t>(m_bands.size()));
        file.EndGroup();
        file.BeginGroup();
        for (const auto& band : m_bands) {
            file.BeginGroup();
            file.BeginGroup();
            file.WriteDouble(147, band->value);
            file.EndGroup();
            band->style.Save(file);
            file.EndGroup();
        }
        file.EndGroup();
        file.EndGroup();
    }

    void Load(CTaggedFile& file) {
        m_bands.clear();
        int32_t count = 0;
        file.BeginGroup();
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) {
            if (item->GetTag() == 131 && item->GetType() == CTaggedItem::kInt)
                count = item->GetInt();
        }
        file.EndGroup();
        file.BeginGroup();
        LoadGroupList(file, count, [this](CTaggedFile& f) {
            auto band = std::make_unique<Band>();
            f.BeginGroup();
            while (const CTaggedItem* item = f.ReadItem()) {
                if (item->GetTag() == 147 && item->GetType() == CTaggedItem::kDouble)
                    band->value = item->GetDouble();
            }
            f.EndGroup();
            band->style.Load(f);
            m_bands.push_back(std::move(band));
        });
        file.EndGroup();
        file.EndGroup();
    }

private:
    std::vector<std::unique_ptr<Band>> m_bands;
};

// A two-input study with a band list first and a trailing group of its own,
// writing only its id of the common items.
class ListStudy final : public KitStudy<CTwoInputStudy> {
public:
    ListStudy(CStudy* input, CChartData* chart, int32_t id, CStudy* second = nullptr)
        : KitStudy(input, second, chart, id) {
        m_outputs.Add("Out", kMainOutput);
        bands.Add(100.0);
        bands.Add(50.0);
    }
    void Calculate() override {}

    BandList bands;
    int32_t showTitle = 1;
    int32_t trailer = 0;

private:
    const char* Name() const override { return "List"; }
    static void SaveTrailer(const ListStudy& study, CTaggedFile& file) {
        file.BeginGroup();
        file.WriteInt(500, study.trailer);
        file.EndGroup();
    }
    static void LoadTrailer(ListStudy& study, CTaggedFile& file) {
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) {
            if (item->GetTag() == 500) study.trailer = item->GetInt();
        }
        file.EndGroup();
    }
    const StudyRecord& Record() const override {
        static const StudyRecord shape{
            StudyRecord::CommonItems::kIdOnly,
            {record::Int(212, &ListStudy::showTitle)},
            {record::Member(&ListStudy::bands), record::ValueScale(), record::InputRef(),
             record::SecondInputRef(), record::Tools(),
             record::Custom(&ListStudy::SaveTrailer, &ListStudy::LoadTrailer)}};
        return shape;
    }
};

TaggedBytes Bytes(const std::vector<uint8_t>& bytes) {
    TaggedBytes tagged;
    for (uint8_t b : bytes) tagged.Raw({b});
    return tagged;
}

class StudyRecordTest : public TaggedRecordTest {
protected:
    // Each study loaded from the bytes in turn, as a pane reads its list.
    void LoadAll(const std::vector<uint8_t>& bytes, std::initializer_list<CStudy*> studies) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
        for (CStudy* study : studies) study->Load(file);
        EXPECT_FALSE(file.HasError());
    }

    // A record of the properties study: its item group holds `items`, its
    // groups are empty (styles, scale and tools keep their defaults) except
    // the input reference, which holds `inputRef`.
    static TaggedBytes Record(const TaggedBytes& items, const TaggedBytes& inputRef = {}) {
        TaggedBytes bytes;
        bytes.Begin().Begin().Append(items).End();
        bytes.Begin().End().Begin().End();  // line style, value scale
        bytes.Begin().Append(inputRef).End();
        bytes.Begin().End().Begin().End();  // band style, tools
        return bytes.End();
    }

    // Another study's record after the one under test, read to show that the
    // stream is still in step.
    static TaggedBytes Follower() { return Record(TaggedBytes().Int(198, 42).Int(133, 77)); }

    std::unique_ptr<P> Loadable() { return std::make_unique<P>(nullptr, &chart.Data(), -1); }

    TestSeriesRouter router;
    FakeChart chart{router};
};

TEST_F(StudyRecordTest, AStudyWithInputTwoStylesAndIntervalRoundTrips) {
    AverageStudy& average = chart.Add<AverageStudy>(0, &chart.Root());
    P& saved = chart.Add<P>(0, &average);
    saved.parameter = 21;
    saved.shift = -2.25;
    saved.displayMode = 5;
    saved.upperLevel = 80.5;
    saved.lowerLevel = -3.0;
    saved.upperColor = 0x123456;
    saved.lowerColor = platform::ui::kColorNone;
    saved.strength = 14;
    saved.valueFormat = 102;
    saved.interval = -2;
    saved.style.m_penWidth = 3;
    saved.bandStyle.m_markerType = 2;
    saved.bandStyle.m_levelSet.AddDefaultSet(3);
    saved.scaleFlags = CStudy::kScaleLeft;
    saved.lastValueLabel = 0;

    P loaded(nullptr, &chart.Data(), -1);
    study_kit::ExpectSaveLoadRoundTrip(chart, saved, loaded);
    EXPECT_EQ(loaded.studyId, saved.studyId);
    EXPECT_EQ(loaded.parameter, 21);
    EXPECT_EQ(loaded.shift, -2.25);
    EXPECT_EQ(loaded.displayMode, 5);
    EXPECT_EQ(loaded.upperLevel, 80.5);
    EXPECT_EQ(loaded.lowerLevel, -3.0);
    EXPECT_EQ(loaded.upperColor, 0x123456u);
    EXPECT_EQ(loaded.lowerColor, platform::ui::kColorNone);
    EXPECT_EQ(loaded.strength, 14);
    EXPECT_EQ(loaded.valueFormat, 102);
    EXPECT_EQ(loaded.interval, -2);
    EXPECT_EQ(loaded.style.m_penWidth, 3);
    EXPECT_EQ(loaded.bandStyle.m_markerType, 2);
    EXPECT_EQ(loaded.bandStyle.m_levelSet.GetCount(), saved.bandStyle.m_levelSet.GetCount());
    EXPECT_EQ(loaded.scaleFlags, CStudy::kScaleLeft);
    EXPECT_EQ(loaded.lastValueLabel, 0);
}

TEST_F(StudyRecordTest, TheRecordIsItemsThenTheGroupsInTheClasssOrder) {
    P& study = chart.Add<P>(0, &chart.Root());
    TaggedBytes expected;
    expected.Begin().Begin();
    expected.Int(198, study.studyId).Int(177, 1).Int(178, 1).Int(224, 1);
    expected.Int(133, 10).Double(173, 1.5).Int(132, 3).Double(147, 70.0).Double(148, 30.0);
    expected.Int(149, 0x00FF00).Int(150, 0x0000FF).Int(242, 7).Int(244, 2).Int(103, 0);
    expected.End();
    expected.Append(Bytes(Saved(study.style)));
    expected.Append(Bytes(Saved(study.valueScale)));
    expected.Begin().Int(137, 3).Int(198, 0).End();
    expected.Append(Bytes(Saved(study.bandStyle)));
    expected.Append(Bytes(Saved(study.GetLineTools())));
    expected.End();
    EXPECT_EQ(Saved(study), expected.Get());
}

// A record whose item group is missing (its items stand in the record
// itself, or it is empty) loads with every default, and the record after it
// still reads in place.
TEST_F(StudyRecordTest, AMissingItemGroupLeavesDefaultsAndTheStreamInStep) {
    const TaggedBytes itemsOutsideGroup = TaggedBytes().Begin().Int(133, 99).Int(242, 14).End();
    const TaggedBytes emptyRecord = TaggedBytes().Begin().End();
    for (const TaggedBytes& missing : {itemsOutsideGroup, emptyRecord}) {
        auto first = Loadable();
        auto second = Loadable();
        LoadAll(TaggedBytes(missing).Append(Follower()).Get(), {first.get(), second.get()});
        EXPECT_EQ(first->studyId, -1);
        EXPECT_EQ(first->parameter, 10);
        EXPECT_EQ(first->strength, 7);
        EXPECT_EQ(first->GetInput().outputIndex, CStudy::kDefaultInputOutput);
        EXPECT_EQ(second->studyId, 42);
        EXPECT_EQ(second->parameter, 77);
    }
}

// Older layouts kept the input's output index as 146 in the item group; it
// finds the same input as 137 in the input reference.
TEST_F(StudyRecordTest, Item146FindsTheInputAs137Does) {
    const TaggedBytes common = TaggedBytes().Int(198, 9);
    auto old = Loadable();
    auto current = Loadable();
    LoadAll(Record(TaggedBytes(common).Int(146, 1), TaggedBytes().Int(198, 0)).Get(), {old.get()});
    LoadAll(Record(common, TaggedBytes().Int(198, 0).Int(137, 1)).Get(), {current.get()});
    for (P* study : {old.get(), current.get()}) {
        study->ResolveInput(chart.InputsForLoading());
        EXPECT_EQ(study->GetInputStudy(), &chart.Root());
        EXPECT_EQ(study->GetInput().outputIndex, 1);  // "High"
    }
}

TEST_F(StudyRecordTest, UnknownItemsAndGroupsAreSkipped) {
    TaggedBytes items;
    items.Int(900, 1).Double(901, 2.0).String(902, "x").LongString(903, std::string(300, 'y'));
    items.Blob(904, {1, 2, 3}).Int(133, 33).Int(242, 2);
    items.Begin().Int(133, 66).Begin().End().End();  // a newer writer's nested group
    // ... and a group that a newer writer added after the class's own.
    TaggedBytes withExtraGroup;
    withExtraGroup.Begin().Begin().Append(items).End();
    for (int i = 0; i < 5; ++i) withExtraGroup.Begin().End();
    withExtraGroup.Begin().Int(133, 55).End().End();
    auto study = Loadable();
    auto follower = Loadable();
    LoadAll(withExtraGroup.Append(Follower()).Get(), {study.get(), follower.get()});
    EXPECT_EQ(study->parameter, 33);
    EXPECT_EQ(study->strength, 2);
    EXPECT_EQ(follower->studyId, 42);
}

// Values that would divide by zero or index outside a table never reach the
// fields; a value of the wrong type neither.
struct ItemCase {
    const char* what;
    TaggedBytes item;
    int32_t length;
    int32_t mode;
    int32_t strength;
    double upper;
    platform::ui::COLORREF upperColor;
};

TEST_F(StudyRecordTest, ItemsAreCheckedAsRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ItemCase cases[] = {
        {"length 0", TaggedBytes().Int(133, 0), 1, 3, 7, 70.0, 0x00FF00},
        {"negative length", TaggedBytes().Int(133, -7), 1, 3, 7, 70.0, 0x00FF00},
        {"length as double", TaggedBytes().Double(133, 5.0), 10, 3, 7, 70.0, 0x00FF00},
        {"mode 2", TaggedBytes().Int(132, 2), 10, 3, 7, 70.0, 0x00FF00},
        {"mode 0", TaggedBytes().Int(132, 0), 10, 0, 7, 70.0, 0x00FF00},
        {"mode 5", TaggedBytes().Int(132, 5), 10, 5, 7, 70.0, 0x00FF00},
        {"strength 99", TaggedBytes().Int(242, 99), 10, 3, 7, 70.0, 0x00FF00},
        {"strength -1", TaggedBytes().Int(242, -1), 10, 3, 7, 70.0, 0x00FF00},
        {"strength 20", TaggedBytes().Int(242, 20), 10, 3, 20, 70.0, 0x00FF00},
        {"level NaN", TaggedBytes().Double(147, nan), 10, 3, 7, 70.0, 0x00FF00},
        {"level infinite", TaggedBytes().Double(147, INFINITY), 10, 3, 7, 70.0, 0x00FF00},
        {"level as int", TaggedBytes().Int(147, 5), 10, 3, 7, 70.0, 0x00FF00},
        {"level", TaggedBytes().Double(147, -1e300), 10, 3, 7, -1e300, 0x00FF00},
        {"colour none", TaggedBytes().Int(149, -1), 10, 3, 7, 70.0, platform::ui::kColorNone},
        {"colour as text", TaggedBytes().String(149, "red"), 10, 3, 7, 70.0, 0x00FF00},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto study = Loadable();
        LoadAll(Record(c.item).Get(), {study.get()});
        EXPECT_EQ(study->parameter, c.length);
        EXPECT_EQ(study->displayMode, c.mode);
        EXPECT_EQ(study->strength, c.strength);
        EXPECT_EQ(study->upperLevel, c.upper);
        EXPECT_EQ(study->upperColor, c.upperColor);
    }
}

TEST_F(StudyRecordTest, TwoInputsBandsAndATrailingGroupRoundTrip) {
    AverageStudy& average = chart.Add<AverageStudy>(0, &chart.Root());
    ListStudy& saved = chart.Add<ListStudy>(0, &chart.Root(), &average);
    saved.bands.Add(-25.5);
    saved.bands.Bands()[0]->style.m_penColor = 0xABCDEF;
    saved.showTitle = 0;
    saved.trailer = 17;
    ListStudy loaded(nullptr, &chart.Data(), -1);
    study_kit::ExpectSaveLoadRoundTrip(chart, saved, loaded);
    ASSERT_EQ(loaded.bands.Bands().size(), 3u);
    EXPECT_EQ(loaded.bands.Bands()[2]->value, -25.5);
    EXPECT_EQ(loaded.bands.Bands()[0]->style.m_penColor, 0xABCDEFu);
    EXPECT_EQ(loaded.showTitle, 0);
    EXPECT_EQ(loaded.trailer, 17);
    EXPECT_EQ(loaded.GetSecondInputStudy(), &average);
}

// A list's count comes from the file: it reads no more groups than the list
// holds (a huge count neither allocates nor spins) and no more than the
// count (the groups after it are skipped, and the groups after the list
// still read in place).
TEST_F(StudyRecordTest, AListReadsNoMoreThanItsGroupsAndItsCount) {
    const auto band = [](double value) {
        return TaggedBytes().Begin().Begin().Double(147, value).End().Begin().End().End();
    };
    const auto record = [&](int32_t count) {
        TaggedBytes bytes;
        bytes.Begin().Begin().Int(198, 5).End();
        bytes.Begin().Begin().Int(131, count).End();
        bytes.Begin().Append(band(1.0)).Append(band(2.0)).Append(band(3.0)).End().End();
        bytes.Begin().End().Begin().End().Begin().End().Begin().End();  // scale, inputs, tools
        bytes.Begin().Int(500, 8).End();
        return bytes.End();
    };
    struct Case {
        int32_t count;
        size_t read;
    };
    for (const Case c :
         {Case{std::numeric_limits<int32_t>::max(), 3}, Case{2, 2}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.count);
        ListStudy study(nullptr, &chart.Data(), -1);
        ListStudy follower(nullptr, &chart.Data(), -1);
        LoadAll(record(c.count).Append(record(1)).Get(), {&study, &follower});
        ASSERT_EQ(study.bands.Bands().size(), c.read);
        if (c.read > 1) {
            EXPECT_EQ(study.bands.Bands()[1]->value, 2.0);
        }
        EXPECT_EQ(study.trailer, 8);
        EXPECT_EQ(follower.studyId, 5);
        EXPECT_EQ(follower.bands.Bands().size(), 1u);
    }
}

}  // namespace
