/*
 * Installs the service into temporary folders and checks the two things an installation leaves
 * behind: the field table file and the profile store that records where the table and the program
 * are. Two tests call InstallService directly; the last starts the real executable and judges it
 * by its exit code and the files it wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/process/spawned_process.h"
#include "platform/base/profile_store.h"
#include "platform/base/tests/temp_folder.h"
#include "services/kqocomm/server/field_table_file.h"
#include "services/kqocomm/server/install.h"

namespace kqocomm {
namespace {

constexpr char kFieldTableSection[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\Field Table";
constexpr char kServiceSection[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\KQOComm";

// Reads in binary so the comparison sees the exact bytes; a file that can't be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Install, WritesTheTableAndRecordsBothPathsKeepingOtherSettings) {
    TempFolder folder("kqocomm_install");
    const std::string storePath = folder.PathOf("store/kqoapi-registry.ini");
    // The setting has to be saved to disk first, because InstallService is given only the store's
    // path and not this object.
    platform::ProfileStore earlier(storePath);
    earlier.SetString(kServiceSection, "Other", "kept");
    ASSERT_TRUE(earlier.Save());

    std::string error;
    ASSERT_TRUE(InstallService(folder.PathOf("conf/fieldtable.dat"), folder.PathOf("bin/kqocomm"),
                               storePath, &error))
        << error;
    EXPECT_EQ(ReadFile(folder.Path() / "conf/fieldtable.dat"), FieldTableText());
    // A new store object reads what the installation saved; `earlier` still holds the state from
    // before it.
    platform::ProfileStore store(storePath);
    EXPECT_EQ(store.GetString(kFieldTableSection, "Path Name"), folder.PathOf("conf/fieldtable.dat"));
    EXPECT_EQ(store.GetString(kServiceSection, "Path"), folder.PathOf("bin/kqocomm"));
    EXPECT_EQ(store.GetString(kServiceSection, "Other"), "kept");
}

TEST(Install, KeepsAUsersTableAndRefusesPathsTheLibraryCantReadBack) {
    TempFolder folder("kqocomm_install");
    const std::string table = folder.PathOf("fieldtable.dat");
    // The temporary stream closes at the end of the statement, so the table is complete on disk
    // before the installation looks at it.
    std::ofstream(table) << "1|MINE|1|Price|1|Mine|Price|0|0|0\n";
    const std::string storePath = folder.PathOf("kqoapi-registry.ini");
    std::string error;
    ASSERT_TRUE(InstallService(table, "kqocomm", storePath, &error)) << error;
    EXPECT_EQ(ReadFile(table), "1|MINE|1|Price|1|Mine|Price|0|0|0\n");
    // A relative path is recorded as the absolute one it names.
    EXPECT_EQ(platform::ProfileStore(storePath).GetString(kServiceSection, "Path"),
              (std::filesystem::current_path() / "kqocomm").string());

    // The file name alone has 255 characters, so with the folder in front the whole path is longer
    // than that. The refusal must come before the table or the store is written.
    const std::string longTable = folder.PathOf(std::string(255, 't'));
    const std::string otherStore = folder.PathOf("other.ini");
    EXPECT_FALSE(InstallService(longTable, "kqocomm", otherStore, &error));
    EXPECT_NE(error.find("255"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(otherStore));
    EXPECT_FALSE(std::filesystem::exists(longTable));
}

// The program's own command line, with the configuration it would serve under.
TEST(Install, ProgramInstallsForItsConfigurationAndRefusesOtherArguments) {
    TempFolder folder("kqocomm_install");
    const std::string config = folder.PathOf("kqocomm/kqocomm.conf");
    // The stream below creates a file but not its folder.
    std::filesystem::create_directories(folder.Path() / "kqocomm");
    std::ofstream(config) << "field_table = " << folder.PathOf("tables/fields.dat") << "\n";
    const platform::SpawnedProcess::Environment environment = {
        {"XDG_CONFIG_HOME", folder.Path().string()}, {"KQOCOMM_CONFIG", config}};

    platform::SpawnedProcess install;
    ASSERT_TRUE(install.Start(KQOCOMM_EXECUTABLE, {"--install"}, environment));
    EXPECT_EQ(install.WaitForExit(20000), 0);
    platform::ProfileStore store(folder.PathOf("PlotmereRT/kqoapi-registry.ini"));
    EXPECT_EQ(store.GetString(kFieldTableSection, "Path Name"), folder.PathOf("tables/fields.dat"));
    // The recorded path is compared in canonical form, with links and dot segments resolved.
    EXPECT_EQ(store.GetString(kServiceSection, "Path"),
              std::filesystem::canonical(KQOCOMM_EXECUTABLE).string());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "tables/fields.dat"));

    platform::SpawnedProcess wrong;
    // One letter short of the real option: an unknown argument must end the program with code 2.
    ASSERT_TRUE(wrong.Start(KQOCOMM_EXECUTABLE, {"--instal"}, environment));
    EXPECT_EQ(wrong.WaitForExit(20000), 2);
}

}  // namespace
}  // namespace kqocomm
