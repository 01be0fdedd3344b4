/*
 * Keeps one process-wide list of web-page entries, filled from a file on demand and handed out by
 * reference.
 */
#include "plotmere/shell/browser/url_templates.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<UrlTemplate>& SharedList() {
    static std::vector<UrlTemplate> list;
    return list;
}

}  // namespace

std::vector<UrlTemplate> ParseUrlTemplates(const std::string& text) {
    std::vector<UrlTemplate> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is opened in binary, so a CR LF ending leaves its carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t backslash = line.find('\\');
        if (backslash == std::string::npos) continue;
        entries.push_back({line.substr(0, backslash), line.substr(backslash + 1)});
    }
    return entries;
}

const std::vector<UrlTemplate>& LoadUrlTemplates(const std::string& path) {
    std::vector<UrlTemplate>& list = SharedList();
    // Empty means not loaded: a file that gave no entries is read again on the next call, while a
    // filled list is returned whatever the path.
    if (!list.empty()) return list;
    std::ifstream file(path, std::ios::binary);
    if (!file) return list;
    std::ostringstream text;
    text << file.rdbuf();
    list = ParseUrlTemplates(text.str());
    return list;
}

void FreeUrlTemplates() {
    SharedList().clear();
}
