/*
 * Tests starting a detached program, locking through a file, finding the folder of a loaded
 * module, and finding a running program by name. The launch test has no direct channel to its
 * child: a shell script writes what it sees to a file, and the test polls for that file. Tests
 * that need files make a folder of their own and remove it at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/base/file_lock.h"
#include "platform/base/process/detached_launch.h"
#include "platform/base/process/module_path.h"
#include "platform/base/process/running_programs.h"
#include "platform/base/testing/eventually.h"

namespace platform {
namespace {

// The random number keeps runs at the same time apart; the caller removes the folder.
std::filesystem::path TempFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        (name + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The started program reports its arguments, session and open descriptors to a file.
TEST(DetachedLaunch, RunsWithoutArgumentsInASessionOfItsOwn) {
    const auto folder = TempFolder("detached_launch_test");
    const auto script = folder / "report.sh";
    const auto report = folder / "report.txt";
    // The report is built in "partial" and renamed last, so once it exists it is complete. Field 6
    // of the stat file is the session id. Streaming a path puts it in double quotes, which the
    // shell takes as one word even if it holds spaces.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo \"args=$#\" > " << folder / "partial"
                          << "\n"
                          << "cut -d' ' -f6 /proc/$$/stat >> " << folder / "partial"
                          << "\n"
                          << "ls /proc/$$/fd | wc -l >> " << folder / "partial"
                          << "\n"
                          << "mv " << folder / "partial"
                          << " " << report << "\n";
    // A new file has no execute permission, and the script is started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ASSERT_TRUE(LaunchDetached(script.string()));
    platform::testing::Eventually([&] { return std::filesystem::exists(report); });
    std::istringstream lines(ReadAll(report));
    std::string args, session, descriptors;
    std::getline(lines, args);
    std::getline(lines, session);
    std::getline(lines, descriptors);
    EXPECT_EQ(args, "args=0");
    // getsid(0) is the test's own session, which the child must have left.
    EXPECT_NE(session, std::to_string(::getsid(0)));
    // Standard input, output and error, and the one `ls` reads the folder through.
    EXPECT_LE(std::stoi(descriptors), 4);
    // A program that can't be started must be reported to the caller, not only fail in the child.
    EXPECT_FALSE(LaunchDetached((folder / "missing").string()));
    std::filesystem::remove_all(folder);
}

TEST(FileLock, SecondHolderWaitsAndGivesUp) {
    const auto folder = TempFolder("file_lock_test");
    const std::string path = (folder / "lock").string();
    FileLock first;
    ASSERT_TRUE(first.Acquire(path, 0));
    FileLock second;
    // Both holders live in the same process, so the lock must keep objects apart, not only
    // processes.
    EXPECT_FALSE(second.Acquire(path, 30));
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_TRUE(second.Acquire(path, 30));
    // The folder "no" doesn't exist, so the lock file can't be created there: a failure, not a
    // wait.
    EXPECT_FALSE(FileLock().Acquire((folder / "no" / "lock").string(), 0));
    std::filesystem::remove_all(folder);
}

TEST(ModulePath, ExecutableAndItsFolder) {
    const std::filesystem::path executable = ExecutablePath();
    ASSERT_FALSE(executable.empty());
    // Takes a function's address to ask about the module that holds its code; canonical resolves
    // links, so the real folder is compared.
    EXPECT_EQ(ModuleFolderOf(reinterpret_cast<const void*>(&ModuleFolderOf)),
              std::filesystem::canonical(executable).parent_path().string());
    int local = 0;
    // A variable on the stack belongs to no module, so the answer is empty.
    EXPECT_EQ(ModuleFolderOf(&local), "");
}

TEST(RunningPrograms, FindsThisProgramByAnyCaseOfItsName) {
    std::string name = std::filesystem::path(ExecutablePath()).filename().string();
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Compared as optionals, so a result without a value fails both checks rather than passing as
    // false.
    EXPECT_EQ(IsProgramRunningForUser(name), std::optional<bool>(true));
    EXPECT_EQ(IsProgramRunningForUser("no-such-program-here"), std::optional<bool>(false));
}

}  // namespace
}  // namespace platform
