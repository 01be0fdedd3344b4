/*
 * Records the places of the field table and the service program in the settings store that KQOAPI
 * uses. RunInstallCommand takes the table's path from the configuration and the program's from the
 * running executable, and InstallService makes both absolute before it writes. Failures come back
 * as false with a text, which RunInstallCommand prints.
 */
#include "services/kqocomm/server/install.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/base/process/module_path.h"
#include "platform/base/profile_store.h"
#include "services/kqocomm/server/field_table_file.h"

namespace kqocomm {
namespace {

// The sections and keys as KQOAPI names them in its store.
constexpr char kFieldTableSection[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\Field Table";
constexpr char kServiceSection[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\KQOComm";
// The longest values the library reads back whole.
constexpr std::size_t kFieldTablePathLimit = 255;
constexpr std::size_t kProgramPathLimit = 260;

bool AbsolutePath(const std::string& path, std::size_t limit, std::string* absolute,
                  std::string* error) {
    std::error_code ec;
    *absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || path.empty()) {
        *error = "cannot tell where \"" + path + "\" is";
        return false;
    }
    // The length is measured on the absolute path, since a short relative one can grow past the
    // limit. With a limit of 255, 255 characters pass and 256 are refused.
    if (absolute->size() > limit) {
        *error = *absolute + " is longer than the " + std::to_string(limit) +
                 " characters KQOAPI's settings hold";
        return false;
    }
    return true;
}

}  // namespace

std::string KqoApiStorePath() {
    return platform::DefaultConfigFolder() + "/kqoapi-registry.ini";
}

bool InstallService(const std::string& fieldTablePath, const std::string& programPath,
                    const std::string& storePath, std::string* error) {
    std::string table;
    std::string program;
    // The order matters: both paths are checked before any file is written, and the table is in
    // place before the store names it.
    if (!AbsolutePath(fieldTablePath, kFieldTablePathLimit, &table, error) ||
        !AbsolutePath(programPath, kProgramPathLimit, &program, error) ||
        !EnsureFieldTableFile(table, error))
        return false;
    platform::ProfileStore store(storePath);
    store.SetString(kFieldTableSection, "Path Name", table);
    store.SetString(kServiceSection, "Path", program);
    // If saving fails the table file stays, and a later run finds it and goes on to the store.
    if (store.Save()) return true;
    *error = "cannot write " + store.Path();
    return false;
}

int RunInstallCommand(int argc, char** argv, const ServiceConfig& config,
                      const std::string& configPath) {
    // The count is tested first, so argv[1] is read only when it is there. Wrong usage exits with
    // 2, a failed install with 1.
    if (argc != 2 || std::string_view(argv[1]) != "--install") {
        std::fprintf(stderr, "usage: kqocomm [--install]\n");
        return 2;
    }
    const std::string table = FieldTablePath(config, configPath);
    std::string error;
    if (!InstallService(table, platform::ExecutablePath(), KqoApiStorePath(), &error)) {
        std::fprintf(stderr, "kqocomm: %s\n", error.c_str());
        return 1;
    }
    std::printf("kqocomm: field table %s and service recorded in %s\n", table.c_str(),
                KqoApiStorePath().c_str());
    return 0;
}

}  // namespace kqocomm
