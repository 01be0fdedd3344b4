/*
 * Loads and saves the list of column condition sets as a tagged file. Loading tries the user's
 * file, then the program's template, and finally builds one default set; saving always writes the
 * user's path. ReadColumnConditions and WriteColumnConditions must agree on the order: version,
 * flags, set count, then the sets. Both ends work on the shared list from GetColumnConditions.
 */
#include "plotmere/windows/conditions/column_conditions_file.h"

#include <memory>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/windows/conditions/condition_set_list.h"

namespace {

constexpr int32_t kTagVersion = 100;
constexpr int32_t kVersion = 2000;
constexpr int32_t kTagFlags = 144;
constexpr int32_t kTagSetCount = 131;
constexpr int kDefaultLevelSet = 4;

bool IsInt(const CTaggedItem* item, int32_t tag) {
    // The null test comes first because ReadItem can return no item.
    return item != nullptr && item->GetTag() == tag && item->GetType() == CTaggedItem::kInt;
}

void AddDefaultSet(CConditionSetList& list) {
    auto set = std::make_unique<CConditionSet>("Option Rank");
    set->GetConditions().AddDefaultSet(kDefaultLevelSet);
    list.Add(std::move(set));
}

}  // namespace

std::string ColumnConditionsFilePath() {
    return platform::UserDataFolder() + "/" + kColumnConditionsFileName;
}

std::string ColumnConditionsTemplatePath() {
    return platform::ProgramFolder() + "/Templates/" + kColumnConditionsFileName;
}

bool ReadColumnConditions(CTaggedFile& file, CConditionSetList& list) {
    const CTaggedItem* item = file.ReadItem();
    // Only the tag is compared, not the version number. A file that starts otherwise adds no sets,
    // yet counts as read unless the stream reports an error.
    if (item == nullptr || item->GetTag() != kTagVersion) return !file.HasError();
    item = file.ReadItem();
    // The flags are optional: without them the item already in hand is tested as the set count, so
    // the next one is read only after flags were taken.
    if (IsInt(item, kTagFlags)) {
        list.SetFlags(item->GetInt());
        item = file.ReadItem();
    }
    if (!IsInt(item, kTagSetCount)) return !file.HasError();
    const int32_t count = item->GetInt();
    // The count is an upper limit. With a count of 3 and a failed second Load, one set is added
    // and the loop ends; zero or less adds none.
    for (int32_t i = 0; i < count; ++i) {
        auto set = std::make_unique<CConditionSet>();
        if (!set->Load(file)) break;
        // A set cut short by damage keeps what was read of it.
        list.Add(std::move(set));
        if (file.HasError()) break;
    }
    return !file.HasError();
}

void WriteColumnConditions(CTaggedFile& file, const CConditionSetList& list) {
    file.WriteInt(kTagVersion, kVersion);
    file.WriteInt(kTagFlags, list.GetFlags());
    // Written ahead of the sets, since the reader uses it to know how many to load.
    file.WriteInt(kTagSetCount, list.GetCount());
    for (int32_t i = 0; i < list.GetCount(); ++i) list.GetAt(i)->Save(file);
}

ColumnConditionsLoad LoadColumnConditions() {
    CConditionSetList& list = GetColumnConditions();
    CTaggedFile file;
    ColumnConditionsSource source = ColumnConditionsSource::kUserFile;
    // Only a failed open leads to the template; a damaged user file is still used and reported
    // through the result.
    if (!file.Open(ColumnConditionsFilePath(), CTaggedFile::kModeRead)) {
        source = ColumnConditionsSource::kTemplateFile;
        if (!file.Open(ColumnConditionsTemplatePath(), CTaggedFile::kModeRead)) {
            AddDefaultSet(list);
            return {ColumnConditionsSource::kDefaultSet};
        }
    }
    // The read has to run before IsReadWhole is asked, and && keeps that order.
    const bool whole = ReadColumnConditions(file, list) && file.IsReadWhole();
    return {source, !whole};
}

bool SaveColumnConditions() {
    const std::string path = ColumnConditionsFilePath();
    std::string error;
    // The callback writes the live list while the replacement file is being made; error receives
    // the reason shown below.
    const bool saved = WriteTaggedFileReplacing(
        path, [](CTaggedFile& file) { WriteColumnConditions(file, GetColumnConditions()); },
        &error);
    if (!saved) {
        platform::ui::GetDialogService().MessageBox(
            nullptr, "The column conditions could not be saved to \"" + path + "\".\n" + error,
            "Plotmere", platform::ui::kMbOk | platform::ui::kMbIconExclamation);
    }
    return saved;
}
