#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CChildView;
class CTaggedFile;

// A chart's layout files: its record written to and read from ".clo" files,
// the user's default layout and the clone file "Copy Chart" hands to the new
// chart, and the "Layout" menu's commands. It reads and writes through the
// view's LoadLayout and SaveLayout and knows nothing else of the chart but
// what its host does for it.
class CChartLayoutFiles {
public:
    // What the layout files need of the chart besides its record.
    class Host {
    public:
        virtual ~Host() = default;
        // Before a layout is read: the chart left with its price study alone.
        virtual void ClearForLoad() = 0;
        // "Remove All Studies".
        virtual void RemoveAllStudies() = 0;
        // The workspace is modified.
        virtual void MarkModified() = 0;
    };

    // Layout files: the version item first (view_layout_file.h), then the
    // chart's record.
    static constexpr int32_t kLayoutVersion = 2000;
    // In the user data folder: the default layout, and the layout "Copy
    // Chart" hands to the new chart, which deletes it.
    static constexpr const char* kDefaultLayoutFile = "DEFAULT.clo";
    static constexpr const char* kCloneFile = "CLONE.clo";
    static constexpr const char* kLayoutFilter = "Chart Layout(*.clo)|*.clo|All Files (*.*)|*.*||";
    static constexpr const char* kLayoutExtension = "clo";

    CChartLayoutFiles(CChildView& view, Host& host) : m_view(view), m_host(host) {}

    // Reads the file into the chart: when it opens and starts with the
    // version item (kLayoutFileTagVersion), the chart is cleared and
    // LoadLayout runs. False (the chart unchanged) otherwise. A damaged file
    // keeps what was read and tells the user.
    bool LoadLayoutFile(const std::string& path, bool keepSymbol, bool ignorePlacement);
    // The version item (kLayoutVersion) and the chart's record, through a
    // temporary file, so a failure leaves an older file whole; false on a
    // failure, which the user is told of.
    bool SaveLayoutFile(const std::string& path, bool withoutPlacement);
    // "Load Default Layout": the user data folder's kDefaultLayoutFile as
    // "Load Layout..." reads a file.
    void LoadDefaultLayout();
    // The user data folder's kCloneFile with its symbol, placement and
    // title; the file is deleted afterwards, also when it could not be read.
    void LoadClone();
    // The "Layout" menu's commands and "Remove All Studies"; false for
    // other ids.
    bool OnLayoutCommand(uint32_t id);

private:
    // Load Layout's reading: the file without its symbol or placement, then
    // the application's current symbol; false when nothing was read.
    bool LoadAsLayout(const std::string& path);
    // The file dialog on chart layouts; null when cancelled.
    std::optional<std::string> AskLayoutPath(bool save) const;
    void CopyChart();

    CChildView& m_view;
    Host& m_host;
};
