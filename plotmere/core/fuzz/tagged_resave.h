#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "plotmere/core/stream/tagged_file.h"

// The whole file's bytes.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A tagged file read by `load` and written again by `save` (both given the open file): the
// written bytes. Used twice, it shows that what a reader takes from any bytes saves to a file
// it reads back whole, a fixed point of load and save.
template <typename Load, typename Save>
std::vector<uint8_t> TaggedResave(const std::string& from, const std::string& to, Load&& load,
                                  Save&& save) {
    CTaggedFile in;
    if (in.Open(from, CTaggedFile::kModeRead)) load(in);
    CTaggedFile out;
    FUZZ_CHECK(out.Open(to, CTaggedFile::kModeWrite));
    save(out);
    out.Close();
    return FileBytes(to);
}
