#include "plotmere/core/stream/tagged_file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/base/file_error.h"
#include "plotmere/core/stream/tagged_file.h"

bool WriteTaggedFileReplacing(const std::string& path,
                              const std::function<void(CTaggedFile&)>& write, std::string* error) {
    const std::string temporary = path + ".tmp";
    CTaggedFile file;
    if (!file.Open(temporary, CTaggedFile::kModeWrite, error)) return false;
    try {
        write(file);
        file.Close();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = "Cannot replace \"" + path + "\": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
