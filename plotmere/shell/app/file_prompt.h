#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The kinds of file the program's open and save dialogs offer, by the filter
// index callers pass.
enum FileFilterIndex : int32_t {
    kFilterWorkspace = 0,
    kFilterText = 1,
    kFilterBatchList = 2,
    kFilterChartLayout = 3,
    kFilterQuoteSheetLayout = 4,
    kFilterList = 5,
    kFilterCsv = 6,
    kFilterChartScript = 7,
    kFilterQuoteScript = 8,
    kFilterProtectedChartScript = 10,
    kFilterProtectedQuoteScript = 11,
};

struct FileFilter {
    // In the dialog service's form: "Chart Layout(*.clo)|*.clo|...||".
    const char* filter;
    // Without its dot; given to a name typed without one.
    const char* extension;
};

// The filter of the index; an index outside the table gives all files.
FileFilter FileFilterAt(int32_t index);

// The open or save dialog on the filter. A path naming a folder is split:
// the folder is where the dialog starts and the rest the proposed name;
// otherwise it starts in `initialFolder`, or in `defaultFolder` without one.
// kIdOk (1) with `path` set to the chosen file, else kIdCancel (2) and `path`
// unchanged.
int32_t PromptFileName(bool save, std::string& path,
                       const std::optional<std::string>& initialFolder, int32_t filterIndex,
                       const std::string& defaultFolder);
