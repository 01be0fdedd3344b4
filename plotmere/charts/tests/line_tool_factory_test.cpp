/*
 * Checks what the tool factory builds for each kind: the concrete class, the lines with their
 * flags, the starting edit state and the styles copied from the defaults. One table of expected
 * results drives both the test that creates tools at a point and the one that creates them empty.
 * Tests that touch the line defaults first construct a ToolScales, whose constructor and
 * destructor reset those shared defaults, so edits made in one test don't reach the next. The last
 * two tests cover the text of a level and the tool ids with their names.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/resources/resource_table.h"
#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/extension_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/tools/retracement_tool.h"
#include "plotmere/charts/tools/speed_resistance_tool.h"
#include "plotmere/charts/tools/trend_line_tool.h"

namespace {

using namespace line_tool_testing;

constexpr int32_t kShown = CToolLine::kVisible | CToolLine::kSelected;
// 600 seconds after the first minute is minute 10, so this time agrees with kBar on one-minute
// bars.
constexpr int32_t kTime = kFirstMinute + 600;
constexpr double kPrice = 123.5;
constexpr int32_t kBar = 10;

// The position of an entry in lines is the line's index in the tool, so order matters here.
// Holding type by reference is fine because type_info objects live until the program ends.
struct FactoryCase {
    int32_t kind;
    const std::type_info& type;
    int32_t editState;
    // Per line: its kind and flags.
    std::vector<std::pair<int32_t, int32_t>> lines;
};

// Retracement: the leg, the span, then the six default levels (all enabled)
// shown from the start. Extension: only the first leg is shown until P2 is
// fixed.
const std::vector<FactoryCase>& FactoryCases() {
    // Three kinds share CTrendLineTool and differ in the kind of their single line: 0, 1 or 2.
    // Lines of kind 3 are the ones that carry a level. Flags of 0 mean the line exists from the
    // start but is neither visible nor selected.
    static const std::vector<FactoryCase> cases = {
        {kToolTrendLine, typeid(CTrendLineTool), 0, {{0, kShown}}},
        {kToolRay, typeid(CTrendLineTool), 0, {{1, kShown}}},
        {kToolExtendedRay, typeid(CTrendLineTool), 0, {{2, kShown}}},
        {kToolRetracement,
         typeid(CRetracementTool),
         4,
         {{0, kShown},
          {0, kShown},
          {3, kShown},
          {3, kShown},
          {3, kShown},
          {3, kShown},
          {3, kShown},
          {3, kShown}}},
        {kToolExtension,
         typeid(CExtensionTool),
         4,
         {{0, kShown}, {0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}}},
        {kToolSpeedResistance,
         typeid(CSpeedResistanceTool),
         0,
         {{1, kShown}, {1, kShown}, {1, kShown}}},
    };
    return cases;
}

TEST(LineToolFactory, CreatesEachKindWithItsLinesAtThePoint) {
    ToolScales scales;
    for (const FactoryCase& c : FactoryCases()) {
        SCOPED_TRACE(c.kind);
        const auto tool = CreateLineTool(c.kind, kTime, kPrice, kBar);
        ASSERT_NE(tool, nullptr);
        // Dereferencing the pointer makes typeid report the dynamic class, which is why the null
        // check above has to stop the test first.
        EXPECT_EQ(typeid(*tool), c.type);
        EXPECT_EQ(tool->GetKind(), c.kind);
        EXPECT_EQ(tool->GetEditState(), c.editState);
        // This must be an ASSERT: the loop indexes c.lines by the tool's own line count, so a
        // mismatch would read past the table.
        ASSERT_EQ(tool->GetLineCount(), static_cast<int32_t>(c.lines.size()));
        for (int32_t i = 0; i < tool->GetLineCount(); ++i) {
            const CToolLine& line = tool->GetLine(i);
            EXPECT_EQ(line.kind, c.lines[static_cast<size_t>(i)].first) << "line " << i;
            EXPECT_EQ(line.flags, c.lines[static_cast<size_t>(i)].second) << "line " << i;
            EXPECT_EQ(line.anchor1, (CToolAnchor{kTime, kPrice, kBar})) << "line " << i;
            // Until the second point is placed, both ends of every line sit on the creation point.
            EXPECT_EQ(line.anchor2, line.anchor1) << "line " << i;
            EXPECT_EQ(line.level != nullptr, line.kind == CToolLine::kLevel) << "line " << i;
        }
        // All lines are present, so the tool has its shape, but with its anchors still on one
        // point it isn't valid yet.
        EXPECT_FALSE(tool->IsValid());
        EXPECT_TRUE(tool->HasShape());
    }
}

TEST(LineToolFactory, OtherKindsMakeNothingAndTheLoadingFormIsEmpty) {
    ToolScales scales;
    for (int32_t kind : {0, kToolPointer, kToolAnchor, 14008, -1}) {
        EXPECT_EQ(CreateLineTool(kind, kTime, kPrice, kBar), nullptr) << kind;
    }
    for (const FactoryCase& c : FactoryCases()) {
        // Either missing coordinate alone selects the empty form: a time of -1 with a good price,
        // or a good time with kNoValue. The tool still gets its class and starting edit state, and
        // its lines are added later, as when a file is read.
        for (const auto& [time, price] : {std::pair{-1, kPrice}, std::pair{kTime, kNoValue}}) {
            const auto tool = CreateLineTool(c.kind, time, price, kBar);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(typeid(*tool), c.type);
            EXPECT_EQ(tool->GetLineCount(), 0);
            EXPECT_EQ(tool->GetEditState(), c.editState);
        }
    }
}

TEST(LineToolFactory, NewToolsTakeTheCurrentDefaults) {
    ToolScales scales;
    // This is a reference to the shared defaults, so the edits below are what the factory sees.
    // Each one uses a value unlike the others, which shows that a tool reads its own entry.
    CLineDefaults& d = GetLineDefaults();
    d.trendLine.m_risingColor = 0x111111;
    d.ray.m_risingColor = 0x222222;
    d.extendedRay.m_risingColor = 0x333333;
    d.speedResistance.m_width = 4;
    d.retracement.color = 0x445566;
    d.retracement.width = 5;
    d.retracement.levels.At(1).enabled = 0;
    d.extension.levels.Clear();
    d.extension.levels.Add(CToolLevel(50, 0x00AA00));

    // The temporary tool lives until the end of the full expression, so the reference returned by
    // GetLine is still good when the colour is compared.
    EXPECT_EQ(CreateLineTool(kToolTrendLine, kTime, kPrice, kBar)->GetLine(0).style.m_risingColor,
              0x111111u);
    EXPECT_EQ(CreateLineTool(kToolRay, kTime, kPrice, kBar)->GetLine(0).style.m_risingColor,
              0x222222u);
    EXPECT_EQ(CreateLineTool(kToolExtendedRay, kTime, kPrice, kBar)->GetLine(0).style.m_risingColor,
              0x333333u);
    const auto speed = CreateLineTool(kToolSpeedResistance, kTime, kPrice, kBar);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(speed->GetLine(i).style, d.speedResistance);

    const auto retracement = CreateLineTool(kToolRetracement, kTime, kPrice, kBar);
    for (int32_t i = 0; i < 2; ++i) {
        const CSlopeLineStyle& style = retracement->GetLine(i).style;
        // The retracement default has a single colour, which goes to both the rising and the
        // falling side. Only colour and width come from the defaults; the marker size stays that
        // of a fresh style.
        EXPECT_EQ(style.m_risingColor, 0x445566u);
        EXPECT_EQ(style.m_fallingColor, 0x445566u);
        EXPECT_EQ(style.m_width, 5);
        EXPECT_EQ(style.m_markerSize, CSlopeLineStyle().m_markerSize);
    }
    // A disabled default level gets a hidden line.
    EXPECT_EQ(retracement->GetLine(3).flags, 0);
    EXPECT_EQ(retracement->GetLine(3).level->enabled, 0);
    EXPECT_EQ(retracement->GetLine(5).style.m_risingColor, 0x008000u);
    EXPECT_DOUBLE_EQ(retracement->GetLine(5).level->percent, 61.8);

    const auto extension = CreateLineTool(kToolExtension, kTime, kPrice, kBar);
    ASSERT_EQ(extension->GetLineCount(), 4);
    EXPECT_EQ(extension->GetLine(0).style.m_risingColor, 0x00FFFFu);
    EXPECT_EQ(extension->GetLine(3).style.m_risingColor, 0x00AA00u);
}

TEST(LineToolFactory, BuiltInDefaults) {
    ToolScales scales;
    const CLineDefaults& d = GetLineDefaults();
    EXPECT_EQ(d.trendLine, CSlopeLineStyle());
    EXPECT_EQ(d.speedResistance, CSlopeLineStyle());
    EXPECT_EQ(d.extension.color, 0x00FFFFu);
    EXPECT_EQ(d.extension.width, 3);
    EXPECT_EQ(d.retracement.color, 0xFFCCCCu);
    EXPECT_EQ(d.retracement.width, 3);
    EXPECT_FALSE(d.changed);
    const struct {
        double percent;
        platform::ui::COLORREF color;
    } levels[] = {{0, 0x000000},    {38.2, 0xFF0000}, {50, 0x000000},
                  {61.8, 0x008000}, {100, 0x000000},  {161.8, 0x0000FF}};
    // Extension and retracement start from equal level lists, so one table checks both.
    for (const CToolLevelList* list : {&d.extension.levels, &d.retracement.levels}) {
        ASSERT_EQ(list->GetCount(), 6);
        for (int32_t i = 0; i < 6; ++i) {
            const CToolLevel& level = list->At(i);
            EXPECT_DOUBLE_EQ(level.percent, levels[i].percent);
            EXPECT_EQ(level.enabled, 1);
            EXPECT_EQ(level.priceLabel, 1);
            EXPECT_EQ(level.style.m_risingColor, levels[i].color);
            EXPECT_EQ(level.style.m_fallingColor, levels[i].color);
            EXPECT_EQ(level.style.m_width, 1);
        }
    }
}

TEST(LineToolLevel, FormatsItsListText) {
    const struct {
        int32_t enabled, priceLabel;
        double percent;
        const char* text;
    } cases[] = {
        {1, 1, 50, "ON - 50% + Price"},        {1, 0, 61.8, "ON - 61.8%"},
        {0, 1, 161.8, "OFF - 161.8% + Price"}, {0, 0, 0, "OFF - 0%"},
        {1, 0, -23.6, "ON - -23.6%"},
    };
    // The percent is written without trailing zeros, as in 50 rather than 50.0, and keeps its
    // minus sign after the dash. The price suffix depends only on priceLabel, not on whether the
    // level is enabled.
    for (const auto& c : cases) {
        CToolLevel level;
        level.enabled = c.enabled;
        level.priceLabel = c.priceLabel;
        level.percent = c.percent;
        EXPECT_EQ(level.Format(), c.text);
    }
}

TEST(LineToolIds, NamesAreStringResourcesAndTheCurrentToolIsShared) {
    platform::ui::ResourceTable table;
    AddLineToolNames(table);
    const char* names[] = {"Pointer",   "Trend Line",       "Ray",   "Extended Ray", "Retracement",
                           "Extension", "Speed/Resistance", "Anchor"};
    // The names are looked up by tool id, so the eight ids must stay consecutive and in the order
    // of this array.
    for (int32_t i = 0; i < 8; ++i) {
        const std::string* name = table.FindString(kToolPointer + i);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, names[i]);
    }
    EXPECT_EQ(table.FindString(14008), nullptr);

    // The current tool is shared by the whole process, so this holds only if no earlier test left
    // another one selected. The last line of the test restores the pointer for the same reason.
    EXPECT_EQ(GetCurrentLineTool(), kToolPointer);
    SetCurrentLineTool(kToolExtension);
    EXPECT_EQ(GetCurrentLineTool(), kToolExtension);
    SetCurrentLineTool(14008);  // not a tool: ignored
    SetCurrentLineTool(13999);
    EXPECT_EQ(GetCurrentLineTool(), kToolExtension);
    SetCurrentLineTool(kToolPointer);
}

}  // namespace
