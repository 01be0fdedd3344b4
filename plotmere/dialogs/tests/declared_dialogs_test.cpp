/*
 * Checks the dialog declarations as plain data, without opening a window. One test walks
 * DeclaredDialogs() and holds each declaration against the caption table and the two sets of
 * unusual endings, then checks that its controls, labels, partners and rules refer to one another
 * properly. The ids gathered while going through the controls are needed afterwards for the OK,
 * Cancel and Help checks. A new dialog needs a caption entry here, and an entry in one of the sets
 * if it lacks OK or Cancel.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/ui/resources/resource_table.h"
#include "plotmere/dialogs/engine/custom_controls.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

namespace dialogs {
namespace {

// The caption of every declared dialog as its template shows it.
const std::map<int32_t, std::string> kCaptions{
    {159, "Create Pair"},
    {160, "Calculate Pair"},
    {173, "Expression"},
    {182, "Quenlor Study"},
    {185, "Line"},
    {186, "Condition"},
    {188, "Conditional Colors"},
    {189, "Moving Average"},
    {190, "RSI"},
    {191, "MACD"},
    {192, "Rate of Change (ROC)"},
    {193, "Adaptive Moving Average"},
    {194, ""},
    {195, "On Balance Volume"},
    {196, "Bollinger Bands"},
    {197, "Stochastic"},
    {198, "Crosshairs"},
    {199, "Scale"},
    {200, "Bow Tie"},
    {201, "DMA Channel"},
    {203, "Relative Strength"},
    {204, "Indexes"},
    {205, "Average Directional Movement (ADX-DMI)"},
    {206, "Donchian Channels"},
    {207, "Envelope"},
    {208, "Ease of Movement"},
    {209, "Parabolic SAR"},
    {210, "Ergodic Oscillator"},
    {211, "Directional Trend Index"},
    {212, "True Strength Index"},
    {248, "Shadow Box"},
    {249, "Quenlor Confirmation Lines"},
    {1558, "Quenlor Heikin-Ashi Lines"},
    {214, "Conditional Coloring"},
    {215, "Plotmere"},
    {217, "Settings"},
    {218, "Acceleration Bands"},
    {219, "Quenlor Trend Direction"},
    {220, "Quick Load Tab"},
    {221, "Volume"},
    {222, "Choppiness"},
    {223, "Quenlor Volume Swing"},
    {224, "Volume Flow Indicator"},
    {225, "Print"},
    {227, "Auto Chart"},
    {229, "Seasonality Study"},
    {230, "Seasonality Lines"},
    {231, "Seasonality"},
    {232, "Seasonality Colors"},
    {233, "Quenlor Money Flow"},
    {235, "Chart Offset"},
    {239, "Setup Batch Print"},
    {240, "Average True Range"},
    {241, "Secondary Chart"},
    {242, "TRIX"},
    {243, "Spreader"},
    {244, "Williams %R"},
    {245, "Auto Support/Resistance Lines"},
    {246, "Fan Line"},
    {250, "Quenlor Value Lines"},
    {247, "Box"},
    {251, "Extension Lines"},
    {252, "Line"},
    {253, "QBB"},
    {254, "Line"},
    {255, "Horizontal Bands"},
    {256, "Band"},
    {257, "Historical Seasonality"},
    {258, "Destination Folder"},
    {278, "Print"},
    {279, "Level 2 Colors"},
    {282, "Title"},
    {283, "Quote Sheet Colors"},
    {284, "Plotmere"},
    {287, "Script Editor"},
    {291, "Find"},
    {293, "Symbol"},
    {294, ""},
    {295, "Position"},
    {296, "Web Page"},
    {297, "Web Pages"},
    {298, "Hull Moving Average"},
    {299, "CCI"},
    {300, "Properties"},
    {303, "Session"},
    {307, "Default Bars"},
    {316, "Quenlor CrossOver Spread (QC SPREAD)"},
    {400, "Select Window"},
    {1553, "Password"},
    {1554, "Sessions"},
    {1555, "Properties"},
    {1556, "Quenlor Trend Direction"},
    {1557, "DMA Channel"},
    {1559, "Aroon"},
    {1560, "Linear Regression Channel (LRC)"},
    {1561, "BAT"},
    {1562, "QNS"},
    {1563, "Quenlor Rate Of Change"},
    {1564, "QNS"},
    {1565, "Quenlor Volume Swing"},
    {1566, "Rate of Change (ROC)"},
    {1567, "Quenlor Rate of Change (QROC)"},
    {1568, "Quenlor Value Lines (QVL)"},
    {1569, "Quenlor Zero Lag Momentum (QZLM)"},
    {1570, "QC"},
    {1571, "Quenlor Crossover Spread (QC Spread)"},
    {1572, "DMA Channel"},
    {1573, "Volatility Bands"},
    {1574, "Quenlor Price Action Setup"},
    {1575, "QFM"},
    {1576, ""},
};

// The dialogs that end without one of OK and Cancel: "Expression" loads
// with OK and is cancelled by Esc or a click elsewhere; "Calculate Pair"
// only closes (Cancel); "Create Pair" ends with "Save"; "Sessions" changes
// its list as it goes and only closes (OK); the question with "Don't ask me
// this again." ends with Yes, No or Cancel.
const std::set<int32_t> kWithoutOkAndCancel{173, 160, 159, 1554, 215};
// The dialogs with neither: the question without Cancel (Yes or No) and the
// progress line, which its task closes.
const std::set<int32_t> kWithNeitherOkNorCancel{284, 294};

// The kinds that an "Edit..." button may have as its partner.
bool IsSample(ControlKind kind) {
    return kind == ControlKind::kLineSample || kind == ControlKind::kSlopeLineSample ||
           kind == ControlKind::kBoxSample;
}

// The kinds a rule may take as its source. kDropDown is not among them, so a rule that hangs on
// one fails the test, while kDropList is accepted.
bool IsIndexed(ControlKind kind) {
    return kind == ControlKind::kCheck || kind == ControlKind::kRadio ||
           kind == ControlKind::kDropList || kind == ControlKind::kListBox ||
           kind == ControlKind::kPenStyleCombo || kind == ControlKind::kMarkerCombo ||
           kind == ControlKind::kFillStyleCombo;
}

// No range at all is fine, and so is a range of a single value such as 5 to 5; only a reversed one
// such as 5 to 1 fails.
void CheckRange(const std::optional<Range>& range) {
    if (range) {
        EXPECT_LE(range->min, range->max);
    }
}

TEST(DeclaredDialogsTest, EveryDeclarationHoldsTogether) {
    std::set<int32_t> templates;
    for (const DialogDecl* d : DeclaredDialogs()) {
        SCOPED_TRACE(d->templateId);
        // insert() reports false in second when the id is already there, so one call both records
        // it and finds duplicates.
        EXPECT_TRUE(templates.insert(d->templateId).second) << "template id used twice";
        // Has to stop the test, because at() on the next line throws for a missing key.
        ASSERT_EQ(kCaptions.count(d->templateId), 1u) << "no caption listed";
        EXPECT_EQ(d->caption, kCaptions.at(d->templateId));

        // Controls and labels share this set, so a label may not reuse the id of a control either.
        std::set<int32_t> ids;
        for (const ControlDecl& c : d->controls) {
            SCOPED_TRACE(c.id);
            EXPECT_TRUE(ids.insert(c.id).second) << "control id used twice";
            // 0 means the label has no id of its own. One that has an id must also have text.
            if (c.labelId != 0) {
                EXPECT_TRUE(ids.insert(c.labelId).second) << "label id used twice";
                EXPECT_FALSE(c.label.empty());
            }
            // Only one step is allowed: if B sits beside A, then C may not sit beside B but has to
            // name A as well.
            if (c.beside != 0) {
                const ControlDecl* other = d->Find(c.beside);
                ASSERT_NE(other, nullptr) << "beside nothing";
                EXPECT_EQ(other->beside, 0) << "beside a control that sits beside another";
            }
            // A list filled in some other way than from the declaration must not declare items
            // too.
            if (c.fill != ListFill::kDeclared) {
                EXPECT_EQ(c.kind, ControlKind::kDropDown) << "intervals are exchanged as text";
                EXPECT_TRUE(c.items.empty());
            }
            CheckRange(c.check);
            CheckRange(c.spin);
            if (c.kind == ControlKind::kSpin) {
                // Stops here when the range is missing, since it is dereferenced below.
                ASSERT_TRUE(c.spin.has_value());
                // The partner of a spin control is the edit field it steps, which has to hold
                // whole numbers.
                const ControlDecl* buddy = d->Find(c.partner);
                ASSERT_NE(buddy, nullptr);
                EXPECT_EQ(buddy->kind, ControlKind::kEdit);
                EXPECT_EQ(buddy->number, NumberKind::kInt);
                // The arrows never step to a value OK would refuse.
                if (buddy->check) {
                    EXPECT_GE(c.spin->min, buddy->check->min);
                    EXPECT_LE(c.spin->max, buddy->check->max);
                }
            }
            // Recognised by its caption, so a button with any other text is not held to this.
            if (c.kind == ControlKind::kButton && c.label == "Edit...") {
                const ControlDecl* sample = d->Find(c.partner);
                ASSERT_NE(sample, nullptr) << "\"Edit...\" beside nothing";
                EXPECT_TRUE(IsSample(sample->kind));
            }
            // No radio button is exempt, not even the first of its group: the partner must be a
            // radio button found in the same dialog.
            if (c.kind == ControlKind::kRadio) {
                const ControlDecl* first = d->Find(c.partner);
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(first->kind, ControlKind::kRadio);
            }
            // At run time an unknown class merely gives no control object, so a misspelt name
            // would go unnoticed without this lookup. The size must be stated and positive.
            if (c.kind == ControlKind::kCustom) {
                EXPECT_NE(FindCustomControlClass(c.windowClass), nullptr) << c.windowClass;
                EXPECT_GT(c.width, 0);
                EXPECT_GT(c.height, 0);
            }
            if (c.kind == ControlKind::kToolbar) {
                const auto strip = platform::ui::LoadBitmapResource(c.resource);
                ASSERT_TRUE(strip.has_value()) << "no images";
                // The images are 16 pixels wide, one for each command: three commands need a strip
                // of at least 48. A wider strip passes.
                EXPECT_GE(strip->Width(), 16 * static_cast<int32_t>(c.commands.size()));
                for (int32_t command : c.commands) {
                    // The command id is also the id of the string shown as the button's tip.
                    EXPECT_FALSE(platform::ui::LoadStringResource(command).empty()) << "no tip";
                }
            }
        }
        if (kWithNeitherOkNorCancel.count(d->templateId) != 0) {
            // Each count is 0 or 1 in a set, so the sum says how many of the two buttons exist:
            // none here, one for the next group and both for the other dialogs. Which one of the
            // two it is does not matter to the middle case.
            EXPECT_EQ(ids.count(kIdOk) + ids.count(kIdCancel), 0u);
        } else if (kWithoutOkAndCancel.count(d->templateId) != 0) {
            EXPECT_EQ(ids.count(kIdOk) + ids.count(kIdCancel), 1u);
        } else {
            EXPECT_EQ(ids.count(kIdOk) + ids.count(kIdCancel), 2u);
        }
        // A dialog built on the help base must declare the Help button itself.
        if (d->base == BaseKind::kHelp) {
            EXPECT_EQ(ids.count(kIdHelp), 1u);
        }
        for (const ControlRule& rule : d->rules) {
            const ControlDecl* source = d->Find(rule.source);
            ASSERT_NE(source, nullptr);
            // Checked only after the source is known to exist, since the pointer is used here. The
            // targets need only exist, whatever their kind.
            EXPECT_TRUE(IsIndexed(source->kind));
            for (int32_t target : rule.targets) EXPECT_NE(d->Find(target), nullptr);
        }
    }
    // Each template id was unique and had a caption, so equal sizes mean that no caption is left
    // without its dialog.
    EXPECT_EQ(templates.size(), kCaptions.size());
}

}  // namespace
}  // namespace dialogs
