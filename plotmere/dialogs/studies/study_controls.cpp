#include "plotmere/dialogs/studies/study_controls.h"

#include <utility>

namespace dialogs::decl {

using namespace study_ids;

ControlDecl SourceCombo(std::string label) {
    return DropList(kSource, std::move(label));
}

ControlDecl SecondSourceCombo(std::string label) {
    return DropList(kSecondSource, std::move(label));
}

Controls OutputSample() {
    return {LineSample(kSample), EditButton(kSampleEdit, kSample)};
}

ControlDecl AverageTypeCombo(std::string label) {
    return FixedDropList(kAverageType, std::move(label), FixedList::kAverageType);
}

Controls BandGroup(FixedList displayList, std::optional<Range> bandRange) {
    return {FixedDropList(kBandDisplay, "Display:", displayList),
            DoubleEdit(kUpperBand, "Upper Band:", bandRange),
            Beside(ColorCombo(kUpperBandColor, "Color:"), kUpperBand),
            DoubleEdit(kLowerBand, "Lower Band:", bandRange),
            Beside(ColorCombo(kLowerBandColor, "Color:"), kLowerBand),
            LineSample(kBandSample),
            EditButton(kBandSampleEdit, kBandSample)};
}

}  // namespace dialogs::decl
