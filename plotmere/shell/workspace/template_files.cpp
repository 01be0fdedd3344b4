/*
 * Turns a template's number and an interval code into the ordered paths that
 * CWorkspaceManager::LoadTemplateFrom tries until one loads. The paths are joined as plain text
 * and the disk isn't touched, so a missing file shows only when its load fails.
 */
#include "plotmere/shell/workspace/template_files.h"

#include <array>

namespace {

// An entry's position is the template's number less one and its text begins the file names, so
// reordering or respelling entries changes which files load.
constexpr std::array<const char*, 14> kTemplateNames = {
    "Trend",  "Momentum", "Sentiment", "Group", "Sector", "Pairs",    "Seasonality",
    "Volume", "Futures",  "QBB",       "Tick",  "Setups", "Triggers", "Bias"};

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string TemplateName(int32_t index) {
    if (index < 1 || index > static_cast<int32_t>(kTemplateNames.size())) return {};
    return kTemplateNames[static_cast<size_t>(index - 1)];
}

// The letters follow the interval codes (weekly is -2): read as an index
// into "DWMQ" from 0, daily would have looked for the weekly file.
std::string TemplateIntervalLetter(int32_t intervalCode) {
    switch (intervalCode) {
        case -2:
            return "W";
        case -3:
            return "M";
        case -4:
            return "Q";
        default:
            return "D";
    }
}

std::vector<TemplateFile> UserTemplateFiles(const std::string& userDataFolder,
                                            const std::string& name, int32_t intervalCode) {
    const std::string base = JoinFolder(userDataFolder, name);
    // For "Trend", code -2 gives TrendW.pmw; code 5 gives Trend5.pmw, then TrendI.pmw for any
    // number of minutes.
    if (intervalCode <= 0) return {{base + TemplateIntervalLetter(intervalCode) + ".pmw", true}};
    return {{base + std::to_string(intervalCode) + ".pmw", true}, {base + "I.pmw", true}};
}

std::vector<TemplateFile> ProgramTemplateFiles(const std::string& programFolder,
                                               const std::string& name, int32_t intervalCode) {
    const std::string base = JoinFolder(JoinFolder(programFolder, "Templates"), name);
    if (intervalCode <= 0) {
        return {{base + TemplateIntervalLetter(intervalCode) + "Pro.pmw", false}};
    }
    // Only the last candidate reports, so a missing Trend5Pro.pmw passes silently while
    // TrendIPro.pmw can still be tried.
    return {{base + std::to_string(intervalCode) + "Pro.pmw", true}, {base + "IPro.pmw", false}};
}
