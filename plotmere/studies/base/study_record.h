#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/stream/tagged_group_list.h"

class CStudy;
class CTaggedFile;

// The record a study keeps in a layout, declared once per class as data:
//
//   group
//     item group: the common items (198 id, 177 last-value label, 178
//                 report, 224 scale flags, or fewer), then the study's own
//                 items in its table's order
//     the class's groups in its declared order: plot styles, the value
//     scale, the input reference {137, 198}, the drawing tools, lists,
//     whatever the class keeps
//   end
//
// Loading reads the same shape: the item group's items in any order (tags
// the class doesn't know are skipped, a missing item keeps the
// constructor's default, an item of the wrong type or a value the table
// refuses keeps it too), then each declared group in place. A record
// without its item group loads with every default and its later groups
// still read in place. The order of the groups is what older files hold,
// so it is part of each class's contract.
class StudyRecord {
public:
    // Which of the common items the item group holds.
    enum class CommonItems {
        kAll,           // 198, 177, 178, 224
        kNoScaleFlags,  // 198, 177, 178 (the price study)
        kIdOnly,        // 198
        kNone,
    };

    using Field = std::variant<int32_t*, double*, platform::ui::COLORREF*, std::string*>;
    using ConstField = std::variant<const int32_t*, const double*, const platform::ui::COLORREF*,
                                    const std::string*>;

    // One own item: its tag, how its value is checked when read, and the
    // field it fills.
    struct Item {
        enum class Kind {
            kInt,
            kLength,  // an int below 1 reads as 1: lengths and periods divide
            kRange,   // an int outside [low, high] keeps the default
            kOneOf,   // an int not among `allowed` keeps the default
            kDouble,  // a value that is not finite keeps the default
            kColor,
            kText,  // a short string
        };
        int32_t tag = 0;
        Kind kind = Kind::kInt;
        int32_t low = 0;
        int32_t high = 0;
        std::vector<int32_t> allowed;
        std::function<Field(CStudy&)> field;
        std::function<ConstField(const CStudy&)> constField;
    };

    // One group after the item group.
    struct Group {
        std::function<void(const CStudy&, CTaggedFile&)> save;
        std::function<void(CStudy&, CTaggedFile&)> load;
        // The input reference group: its presence lets the item group take
        // 146 (the output index as older layouts kept it).
        bool inputRef = false;
    };

    StudyRecord(CommonItems common, std::vector<Item> items, std::vector<Group> groups);

    void Save(const CStudy& study, CTaggedFile& file) const;
    void Load(CStudy& study, CTaggedFile& file) const;

private:
    bool TakesCommon(int32_t tag) const;

    CommonItems m_common;
    std::vector<Item> m_items;
    std::vector<Group> m_groups;
    bool m_takesOldInputOutput = false;
};

// The runs of items one after the other, for a record whose table takes a
// run of items from a helper.
std::vector<StudyRecord::Item> JoinItems(
    std::initializer_list<std::vector<StudyRecord::Item>> runs);

// Short forms that make a class's record read as its table. Each takes a
// member of the study class (or of a base it derives from), which the record
// reaches through the CStudy it is given: a class's record is only ever
// used with studies of that class.
namespace record {

namespace detail {

template <class S, class T, class F, class CF>
StudyRecord::Item MakeItem(int32_t tag, StudyRecord::Item::Kind kind, T S::*member) {
    StudyRecord::Item item;
    item.tag = tag;
    item.kind = kind;
    item.field = [member](CStudy& study) -> StudyRecord::Field {
        return F(&(static_cast<S&>(study).*member));
    };
    item.constField = [member](const CStudy& study) -> StudyRecord::ConstField {
        return CF(&(static_cast<const S&>(study).*member));
    };
    return item;
}

}  // namespace detail

template <class S>
StudyRecord::Item Int(int32_t tag, int32_t S::*member) {
    return detail::MakeItem<S, int32_t, int32_t*, const int32_t*>(
        tag, StudyRecord::Item::Kind::kInt, member);
}

// A length or period: never below 1 once read.
template <class S>
StudyRecord::Item Length(int32_t tag, int32_t S::*member) {
    return detail::MakeItem<S, int32_t, int32_t*, const int32_t*>(
        tag, StudyRecord::Item::Kind::kLength, member);
}

// A value used as a table index or mode: read only within [low, high].
template <class S>
StudyRecord::Item Range(int32_t tag, int32_t S::*member, int32_t low, int32_t high) {
    StudyRecord::Item item = detail::MakeItem<S, int32_t, int32_t*, const int32_t*>(
        tag, StudyRecord::Item::Kind::kRange, member);
    item.low = low;
    item.high = high;
    return item;
}

// An output offset: read only within 0 .. kLargestOffset, the dialogs'
// limit. A layout holds no more, and a larger one would only grow the
// outputs.
inline constexpr int32_t kLargestOffset = 500;
template <class S>
StudyRecord::Item Offset(int32_t tag, int32_t S::*member) {
    return Range(tag, member, 0, kLargestOffset);
}

// A code from a short list (display modes): read only when listed.
template <class S>
StudyRecord::Item OneOf(int32_t tag, int32_t S::*member, std::initializer_list<int32_t> allowed) {
    StudyRecord::Item item = detail::MakeItem<S, int32_t, int32_t*, const int32_t*>(
        tag, StudyRecord::Item::Kind::kOneOf, member);
    item.allowed = allowed;
    return item;
}

template <class S>
StudyRecord::Item Double(int32_t tag, double S::*member) {
    return detail::MakeItem<S, double, double*, const double*>(
        tag, StudyRecord::Item::Kind::kDouble, member);
}

template <class S>
StudyRecord::Item Color(int32_t tag, platform::ui::COLORREF S::*member) {
    return detail::MakeItem<S, platform::ui::COLORREF, platform::ui::COLORREF*,
                            const platform::ui::COLORREF*>(tag, StudyRecord::Item::Kind::kColor,
                                                           member);
}

template <class S>
StudyRecord::Item Text(int32_t tag, std::string S::*member) {
    return detail::MakeItem<S, std::string, std::string*, const std::string*>(
        tag, StudyRecord::Item::Kind::kText, member);
}

// A member that keeps its own record as one group (Save and Load of the
// stream): a plot style, a box style, a band or level list.
template <class S, class M>
StudyRecord::Group Member(M S::*member) {
    return {[member](const CStudy& study, CTaggedFile& file) {
                (static_cast<const S&>(study).*member).Save(file);
            },
            [member](CStudy& study, CTaggedFile& file) {
                (static_cast<S&>(study).*member).Load(file);
            }};
}

// A group the class writes and reads itself (its own brackets included).
template <class S>
StudyRecord::Group Custom(void (*save)(const S&, CTaggedFile&), void (*load)(S&, CTaggedFile&)) {
    return {[save](const CStudy& study, CTaggedFile& file) {
                save(static_cast<const S&>(study), file);
            },
            [load](CStudy& study, CTaggedFile& file) { load(static_cast<S&>(study), file); }};
}

// The study's value scale.
StudyRecord::Group ValueScale();
// The input reference {137 output index, 198 input study id}; its presence
// lets the item group take 146, the output index of older layouts.
StudyRecord::Group InputRef();
// The same group for a class whose item group never held the output index
// (146): there 146 is skipped as any unknown item.
StudyRecord::Group InputRefWithoutOldIndex();
// The second input's reference, for a CTwoInputStudy.
StudyRecord::Group SecondInputRef();
// The drawing tools.
StudyRecord::Group Tools();

}  // namespace record
