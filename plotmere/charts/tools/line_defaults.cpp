/*
 * Keeps one process-wide set of drawing defaults and carries it to and from a tagged file. Reader
 * and writer walk the same nesting of groups in the same order, and nothing written here names the
 * tool a group belongs to, so position alone tells them apart. Saving depends on the `changed`
 * flag.
 */
#include "plotmere/charts/tools/line_defaults.h"


#include "platform/base/folders.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"

namespace {

constexpr int32_t kTagColor = 115;
constexpr int32_t kTagWidth = 180;

// Built on the first call. A reset assigns into this same object, so references handed out earlier
// stay good.
CLineDefaults& Defaults() {
    static CLineDefaults defaults;
    return defaults;
}

void SaveLevelTool(CTaggedFile& file, const CLevelToolDefaults& tool) {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kTagColor, static_cast<int32_t>(tool.color));
    file.WriteInt(kTagWidth, tool.width);
    file.EndGroup();
    tool.levels.Save(file);
    file.EndGroup();
}

void LoadLevelTool(CTaggedFile& file, CLevelToolDefaults& tool) {
    file.BeginGroup();
    file.BeginGroup();
    // Items of another type or tag are passed over, and a missing one leaves its field alone, so
    // the values held before loading serve as fallbacks.
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetType() != CTaggedItem::kInt) continue;
        if (item->GetTag() == kTagColor)
            tool.color = static_cast<platform::ui::COLORREF>(item->GetInt());
        if (item->GetTag() == kTagWidth) tool.width = item->GetInt();
    }
    file.EndGroup();
    tool.levels.Load(file);
    file.EndGroup();
}

void Write(CTaggedFile& file, const CLineDefaults& d) {
    file.BeginGroup();
    d.trendLine.Save(file);
    d.ray.Save(file);
    d.extendedRay.Save(file);
    file.EndGroup();
    // Extension comes before retracement, as LoadLineDefaults expects; swapping them on one side
    // alone would exchange the two tools' settings.
    SaveLevelTool(file, d.extension);
    SaveLevelTool(file, d.retracement);
    file.BeginGroup();
    d.speedResistance.Save(file);
    file.EndGroup();
}

}  // namespace

CLineDefaults& GetLineDefaults() {
    return Defaults();
}

void ResetLineDefaults() {
    Defaults() = CLineDefaults();
}

std::string LineDefaultsFilePath() {
    return platform::UserDataFolder() + "/" + kLineDefaultsFileName;
}

bool LoadLineDefaults() {
    CTaggedFile file;
    if (!file.Open(LineDefaultsFilePath(), CTaggedFile::kModeRead)) return false;
    CLineDefaults& d = Defaults();
    file.BeginGroup();
    d.trendLine.Load(file);
    d.ray.Load(file);
    d.extendedRay.Load(file);
    file.EndGroup();
    LoadLevelTool(file, d.extension);
    LoadLevelTool(file, d.retracement);
    file.BeginGroup();
    d.speedResistance.Load(file);
    file.EndGroup();
    return true;
}

bool SaveLineDefaults() {
    CLineDefaults& d = Defaults();
    if (!d.changed) return true;
    if (!WriteTaggedFileReplacing(LineDefaultsFilePath(),
                                  [&d](CTaggedFile& file) { Write(file, d); })) {
        return false;
    }
    // Cleared only after a successful write, so a later call tries again after a failure.
    d.changed = false;
    return true;
}
