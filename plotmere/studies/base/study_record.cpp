/*
 * Writes a study's settings to a tagged stream and reads them back, driven by a table of items and
 * groups. Save opens an outer group, puts the common and own items in an inner one, and lets the
 * class's groups follow in declared order; Load walks the same nesting. Items are matched by tag,
 * so their order doesn't matter on reading, while groups are matched by position alone. An item's
 * accessor returns a pointer into the study, through which WriteItem and ReadItem reach the field.
 */
#include "plotmere/studies/base/study_record.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/two_input_study.h"

namespace {

using Kind = StudyRecord::Item::Kind;

void WriteItem(CTaggedFile& file, const StudyRecord::Item& item, const CStudy& study) {
    // The pointer type held here must fit the item's kind, as std::get throws
    // std::bad_variant_access on a mismatch. A new kind needs a case both here and in ReadItem.
    const StudyRecord::ConstField field = item.constField(study);
    switch (item.kind) {
        case Kind::kInt:
        case Kind::kLength:
        case Kind::kRange:
        case Kind::kOneOf:
            file.WriteInt(item.tag, *std::get<const int32_t*>(field));
            break;
        // Colours travel as signed ints; ReadItem accepts them only as ints and casts them back.
        case Kind::kColor:
            file.WriteInt(item.tag,
                          static_cast<int32_t>(*std::get<const platform::ui::COLORREF*>(field)));
            break;
        case Kind::kDouble:
            file.WriteDouble(item.tag, *std::get<const double*>(field));
            break;
        case Kind::kText:
            file.WriteString(item.tag, *std::get<const std::string*>(field));
            break;
    }
}

// The int the item's kind admits, or false when the value must not reach
// the field.
bool AdmitInt(const StudyRecord::Item& item, int32_t& value) {
    switch (item.kind) {
        case Kind::kLength:
            // Corrects the value where the other kinds refuse it: 0 or -5 becomes 1, and the
            // caller stores the result because value is a reference.
            value = std::max(value, 1);
            return true;
        case Kind::kRange:
            // Both ends are allowed: with low 0 and high 3, a 3 passes and a 4 is refused.
            return value >= item.low && value <= item.high;
        case Kind::kOneOf:
            return std::find(item.allowed.begin(), item.allowed.end(), value) != item.allowed.end();
        default:
            return true;
    }
}

void ReadItem(const CTaggedItem& read, const StudyRecord::Item& item, CStudy& study) {
    const StudyRecord::Field field = item.field(study);
    switch (item.kind) {
        case Kind::kInt:
        case Kind::kLength:
        case Kind::kRange:
        case Kind::kOneOf: {
            int32_t value = read.GetInt();
            // The type test comes first, so AdmitInt judges only real ints. A refusal leaves the
            // field as it was.
            if (read.GetType() == CTaggedItem::kInt && AdmitInt(item, value))
                *std::get<int32_t*>(field) = value;
            break;
        }
        case Kind::kColor:
            if (read.GetType() == CTaggedItem::kInt)
                *std::get<platform::ui::COLORREF*>(field) =
                    static_cast<platform::ui::COLORREF>(read.GetInt());
            break;
        case Kind::kDouble:
            // A NaN or infinity would carry into whatever is calculated from the field, so the old
            // value stays.
            if (read.GetType() == CTaggedItem::kDouble && std::isfinite(read.GetDouble()))
                *std::get<double*>(field) = read.GetDouble();
            break;
        case Kind::kText:
            // A null text leaves the string alone; assigning a null char pointer to a std::string
            // is undefined.
            if (const char* text = read.GetText()) *std::get<std::string*>(field) = text;
            break;
    }
}

}  // namespace

StudyRecord::StudyRecord(CommonItems common, std::vector<Item> items, std::vector<Group> groups)
    : m_common(common), m_items(std::move(items)), m_groups(std::move(groups)) {
    // Scans the member, since the parameter's contents have been moved into it. The answer is kept
    // so that Load needn't search the groups for each item.
    m_takesOldInputOutput = std::any_of(m_groups.begin(), m_groups.end(),
                                        [](const Group& group) { return group.inputRef; });
}

// Save and Load both ask this, so the common items a class writes are the ones it takes back.
bool StudyRecord::TakesCommon(int32_t tag) const {
    switch (tag) {
        case CStudy::kTagStudyId:
            return m_common != CommonItems::kNone;
        case CStudy::kTagLastValueLabel:
        case CStudy::kTagReport:
            return m_common == CommonItems::kAll || m_common == CommonItems::kNoScaleFlags;
        case CStudy::kTagScaleFlags:
            return m_common == CommonItems::kAll;
        default:
            return false;
    }
}

void StudyRecord::Save(const CStudy& study, CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    if (TakesCommon(CStudy::kTagStudyId)) file.WriteInt(CStudy::kTagStudyId, study.studyId);
    if (TakesCommon(CStudy::kTagLastValueLabel)) {
        file.WriteInt(CStudy::kTagLastValueLabel, study.lastValueLabel);
        // Needs no test of its own: TakesCommon gives the same answer for this tag as for the
        // last-value label.
        file.WriteInt(CStudy::kTagReport, study.report);
    }
    if (TakesCommon(CStudy::kTagScaleFlags))
        file.WriteInt(CStudy::kTagScaleFlags, study.scaleFlags);
    for (const Item& item : m_items) WriteItem(file, item, study);
    file.EndGroup();
    for (const Group& group : m_groups) group.save(study, file);
    file.EndGroup();
}

void StudyRecord::Load(CStudy& study, CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* read = file.ReadItem()) {
        const int32_t tag = read->GetTag();
        // The class's own items are looked up before the common ones, so a tag in its table goes
        // to its own field even if a common item uses the same number.
        const auto own = std::find_if(m_items.begin(), m_items.end(),
                                      [tag](const Item& item) { return item.tag == tag; });
        if (own != m_items.end()) {
            ReadItem(*read, *own, study);
            continue;
        }
        // What remains, the common items and the old output index, is kept as ints; other types
        // are skipped.
        if (read->GetType() != CTaggedItem::kInt) continue;
        const int32_t value = read->GetInt();
        // TakesCommon answers false for this tag, so it has to be tested first or the value would
        // be skipped.
        if (tag == CStudy::kTagOldInputOutput && m_takesOldInputOutput) {
            study.LoadOldInputOutput(value);
        } else if (!TakesCommon(tag)) {
            continue;
        } else if (tag == CStudy::kTagStudyId) {
            study.studyId = value;
        } else if (tag == CStudy::kTagLastValueLabel) {
            study.lastValueLabel = value;
        } else if (tag == CStudy::kTagReport) {
            study.report = value;
        } else {
            // Only the scale flags can get here: TakesCommon admits four tags and the other three
            // are handled above.
            study.scaleFlags = value;
        }
    }
    file.EndGroup();
    // Groups carry no tag to match here, so each load must consume exactly what its save wrote, or
    // the groups after it are read out of place.
    for (const Group& group : m_groups) group.load(study, file);
    file.EndGroup();
}

std::vector<StudyRecord::Item> JoinItems(
    std::initializer_list<std::vector<StudyRecord::Item>> runs) {
    std::vector<StudyRecord::Item> items;
    for (const std::vector<StudyRecord::Item>& run : runs)
        items.insert(items.end(), run.begin(), run.end());
    return items;
}

namespace record {

StudyRecord::Group ValueScale() {
    return {[](const CStudy& study, CTaggedFile& file) { study.valueScale.Save(file); },
            [](CStudy& study, CTaggedFile& file) { study.valueScale.Load(file); }};
}

StudyRecord::Group InputRef() {
    // The trailing true sets inputRef, which the StudyRecord constructor looks for.
    return {[](const CStudy& study, CTaggedFile& file) { study.SaveInputRef(file); },
            [](CStudy& study, CTaggedFile& file) { study.LoadInputRef(file); }, true};
}

StudyRecord::Group InputRefWithoutOldIndex() {
    StudyRecord::Group group = InputRef();
    // Only the flag changes; the group is written and read just as InputRef does it.
    group.inputRef = false;
    return group;
}

StudyRecord::Group SecondInputRef() {
    return {[](const CStudy& study, CTaggedFile& file) {
                // The cast is unchecked, so this group belongs only in records of classes derived
                // from CTwoInputStudy.
                static_cast<const CTwoInputStudy&>(study).SaveSecondInputRef(file);
            },
            [](CStudy& study, CTaggedFile& file) {
                static_cast<CTwoInputStudy&>(study).LoadSecondInputRef(file);
            }};
}

StudyRecord::Group Tools() {
    return {[](const CStudy& study, CTaggedFile& file) { study.GetLineTools().Save(file); },
            [](CStudy& study, CTaggedFile& file) { study.GetLineTools().Load(file); }};
}

}  // namespace record
