#include "platform/base/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ContentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary file's name is short and of its own, whatever the target's:
// a target named with as many bytes as a folder takes (255 on the usual file
// systems) is replaced as one of a single byte is, and the temporary file is
// in the target's folder, so the rename never crosses file systems.
TEST(FileReplacement, ATargetWhoseNameTakesEveryByteAFolderAllowsIsReplaced) {
    const TempFolder folder("file_replacement");
    for (const size_t length : {size_t{1}, size_t{250}, size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string path = folder.PathOf(std::string(length, 'n'));
        const std::string temporary = platform::TemporaryPathBeside(path);
        EXPECT_EQ(fs::path(temporary).parent_path(), folder.Path());
        EXPECT_LE(fs::path(temporary).filename().string().size(), 40u);
        const std::string contents = "saved as " + std::to_string(length);
        std::ofstream(temporary, std::ios::binary) << contents;
        std::string error;
        EXPECT_TRUE(platform::CommitReplacement(temporary, path, &error)) << error;
        EXPECT_EQ(ContentsOf(path), contents);
        EXPECT_FALSE(fs::exists(temporary));
    }
}

}  // namespace
