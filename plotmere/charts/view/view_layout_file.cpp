/*
 * Wraps a view's own layout record in a file that begins with its format version, and turns
 * failures into messages for the user. Saving and loading must agree on that order: the version is
 * read and set on the file before the view sees its record. The kind's name serves only the
 * wording of the messages.
 */
#include "plotmere/charts/view/view_layout_file.h"

#include "plotmere/charts/view/child_view.h"
#include "plotmere/core/files/file_problem.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/core/stream/workspace_exception.h"

bool SaveViewLayoutFile(CChildView& view, const std::string& path, int32_t version,
                        bool withoutPlacement, const std::string& kind) {
    std::string error;
    const bool saved = WriteTaggedFileReplacing(
        path,
        [&](CTaggedFile& file) {
            // Must come first, as LoadViewLayoutFile rejects a file whose first item isn't this
            // tag with an int.
            file.WriteInt(kLayoutFileTagVersion, version);
            view.SaveLayout(file, withoutPlacement);
        },
        &error);
    if (!saved)
        ReportFileProblem("The " + kind + " layout could not be saved to \"" + path + "\".\n" +
                          error);
    return saved;
}

bool LoadViewLayoutFile(CChildView& view, const std::string& path, const std::string& kind) {
    CTaggedFile file;
    std::string error;
    if (!file.Open(path, CTaggedFile::kModeRead, &error)) {
        ReportFileProblem("The " + kind + " layout \"" + path + "\" could not be opened.\n" +
                          error);
        return false;
    }
    // Also moves the file past the version, so that LoadLayout starts at the view's record.
    const CTaggedItem* version = file.ReadItem();
    if (version == nullptr || version->GetTag() != kLayoutFileTagVersion ||
        version->GetType() != CTaggedItem::kInt) {
        ReportFileProblem("\"" + path + "\" is not a " + kind + " layout.");
        return false;
    }
    // Set before LoadLayout, whose reading of the record depends on it.
    file.SetVersion(version->GetInt());
    try {
        view.LoadLayout(file, false, true);
    } catch (const CWorkspaceException& e) {
        ReportFileProblem("Load Error: " + std::string(e.what()));
        return false;
    }
    // The view keeps what it read before the damage.
    if (!file.IsReadWhole()) ReportFileProblem("Load Error: The file is damaged or incomplete.");
    // True even when damage was just reported, so callers can't take it to mean that the record
    // was complete.
    return true;
}
