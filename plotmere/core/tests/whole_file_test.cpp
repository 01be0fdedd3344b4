#include "plotmere/core/files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/testing/file_size_limit.h"
#include "platform/base/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

size_t FilesIn(const fs::path& folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Runs `write` on two writers at once, each with its own contents, as threads
// or as processes; returns how many of the writers failed.
int RunTwoWriters(bool processes, const std::function<bool(int writer)>& write,
                  const std::function<void()>& whileWriting) {
    if (!processes) {
        std::atomic<int> failed{0};
        std::atomic<int> running{2};
        std::vector<std::thread> writers;
        for (int writer = 0; writer < 2; ++writer) {
            writers.emplace_back([&, writer] {
                if (!write(writer)) ++failed;
                --running;
            });
        }
        while (running.load() > 0) whileWriting();
        for (std::thread& writer : writers) writer.join();
        return failed.load();
    }
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(write(writer) ? 0 : 1);
        if (child < 0) {
            for (const pid_t started : children) ::waitpid(started, nullptr, 0);
            return 2;
        }
        children.push_back(child);
    }
    int failed = 0;
    for (size_t left = children.size(); left > 0;) {
        whileWriting();
        for (pid_t& child : children) {
            int status = 0;
            if (child == 0 || ::waitpid(child, &status, WNOHANG) != child) continue;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
            child = 0;
            --left;
        }
    }
    return failed;
}

// Two writers replacing the same file over and over, as two threads and as
// two programs: each writes a temporary file of its own, so whoever looks
// finds one writer's whole contents, every replace succeeds, and no temporary
// file stays behind.
TEST(ReplaceWholeFile, TwoWritersAtOnceLeaveOneWritersWholeFile) {
    constexpr int kRounds = 60;
    // Past the write buffer, and of two lengths, so a mix of the two shows.
    const std::vector<std::vector<uint8_t>> contents = {std::vector<uint8_t>(200000, 'a'),
                                                        std::vector<uint8_t>(300000, 'b')};
    for (const bool processes : {false, true}) {
        SCOPED_TRACE(processes ? "processes" : "threads");
        const TempFolder folder("replace_whole_file");
        const std::string path = folder.PathOf("shared.dat");
        ASSERT_TRUE(ReplaceWholeFile(path, contents[0]));
        int looks = 0;
        int mixed = 0;
        const int failed = RunTwoWriters(
            processes,
            [&](int writer) {
                bool all = true;
                for (int round = 0; round < kRounds; ++round)
                    all = ReplaceWholeFile(path, contents[writer]) && all;
                return all;
            },
            [&] {
                std::vector<uint8_t> bytes;
                ++looks;
                if (!ReadWholeFile(path, bytes) || (bytes != contents[0] && bytes != contents[1]))
                    ++mixed;
            });
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(mixed, 0) << "of " << looks << " looks";
        std::vector<uint8_t> last;
        ASSERT_TRUE(ReadWholeFile(path, last));
        EXPECT_TRUE(last == contents[0] || last == contents[1]);
        EXPECT_EQ(FilesIn(folder.Path()), 1u) << "a temporary file stayed";
    }
}

// A write that fails leaves the old file whole and takes its temporary file
// away, whether the temporary file could not be written or not renamed.
TEST(ReplaceWholeFile, AFailedReplaceLeavesTheOldFileAndNoTemporaryFile) {
    const TempFolder folder("replace_whole_file");
    const std::string path = folder.PathOf("kept.dat");
    const std::vector<uint8_t> old(100, 'o');
    ASSERT_TRUE(ReplaceWholeFile(path, old));
    {
        // The disk is full after the first kilobyte of the new file.
        const platform::FileSizeLimit full(1024);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(ReplaceWholeFile(path, std::vector<uint8_t>(200000, 'n')));
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, old);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    // A folder of the target's name can't be renamed over.
    const std::string taken = folder.PathOf("taken");
    fs::create_directories(fs::path(taken) / "inside");
    EXPECT_FALSE(ReplaceWholeFile(taken, old));
    EXPECT_TRUE(fs::is_directory(fs::path(taken) / "inside"));
    EXPECT_EQ(FilesIn(folder.Path()), 2u);
}

}  // namespace
