#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace OstraneLP::bertest {

// pyasn1 is the independent codec the cross-checks compare with (Debian's
// python3-pyasn1, installed by tools/install-deps.sh).

// A python3 that imports pyasn1, or empty.
inline std::string pythonWithPyasn1() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import pyasn1' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

// CTest sets PM_SOURCE_DIR, and there pyasn1 must be present; a run by hand
// without it skips.
inline bool pyasn1Required() {
    return std::getenv("PM_SOURCE_DIR") != nullptr;
}

// Feeds the script beside these tests one input line each and collects the
// lines it prints; the result is the script's exit status.
inline int runPyasn1Script(const std::string& python, const char* script,
                           const std::vector<std::string>& input, std::vector<std::string>* output,
                           std::string* command) {
    namespace fs = std::filesystem;
    const char* source = std::getenv("PM_SOURCE_DIR");
    const fs::path scripts = source != nullptr ? fs::path(source) / "kqoapi/groups/fnd/tests"
                                               : fs::current_path();
    const fs::path folder =
        fs::temp_directory_path() / ("fndm_pyasn1_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    {
        std::ofstream in(folder / "in.txt");
        for (const std::string& line : input) in << line << '\n';
    }
    *command = python + " '" + (scripts / script).string() + "' < '" +
               (folder / "in.txt").string() + "' > '" + (folder / "out.txt").string() + "'";
    const int status = std::system(command->c_str());
    std::ifstream out(folder / "out.txt");
    for (std::string line; std::getline(out, line);) output->push_back(line);
    fs::remove_all(folder);
    return status;
}

}  // namespace OstraneLP::bertest
