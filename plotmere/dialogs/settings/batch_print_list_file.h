#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A saved batch print set-up ("Save..." and "Load..." of "Setup Batch
// Print"): the numbering and the reports in batch order.
struct BatchPrintList {
    int32_t pageNumbers = 1;
    int32_t startingPage = 1;
    int32_t restart = 0;
    // None when the file's second group held no report list: loading then
    // keeps the batch as it is.
    std::optional<std::vector<std::string>> reports;

    bool operator==(const BatchPrintList&) const = default;
};

// Writes the list through a temporary file renamed over `path`, so a failed
// write leaves an older file whole. False on a failure, with the reason in
// *error when given. A name longer than 255 characters keeps its first 255.
bool SaveBatchPrintList(const std::string& path, const BatchPrintList& list,
                        std::string* error = nullptr);

// The list of a whole file. None (with the reason in *error when given) for
// a file that can't be read, that doesn't start with the version item, or
// that is damaged or cut short anywhere, including fewer names than its
// count promises: a half-read list is never taken for the user's.
std::optional<BatchPrintList> LoadBatchPrintList(const std::string& path,
                                                 std::string* error = nullptr);
