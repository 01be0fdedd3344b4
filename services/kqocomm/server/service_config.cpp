#include "services/kqocomm/server/service_config.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kqocomm {
namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

template <typename Number>
bool ParseNumber(const std::string& text, Number* out) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

bool ParsePort(const std::string& text, uint16_t* port) {
    int value = 0;
    if (!ParseNumber(text, &value) || value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

bool ParseFlag(const std::string& text, bool* flag) {
    if (text == "1" || text == "yes" || text == "true") return (*flag = true), true;
    if (text == "0" || text == "no" || text == "false") return (*flag = false), true;
    return false;
}

// Whole numbers separated by blanks or commas, at least one.
bool ParseNumbers(const std::string& text, std::vector<int64_t>* numbers) {
    std::string spaced = text;
    for (char& ch : spaced)
        if (ch == ',') ch = ' ';
    std::istringstream in(spaced);
    numbers->clear();
    for (std::string word; in >> word;) {
        int64_t number = 0;
        if (!ParseNumber(word, &number)) return false;
        numbers->push_back(number);
    }
    return !numbers->empty();
}

bool ParseCodes(const std::string& text, std::set<int32_t>* codes) {
    std::vector<int64_t> numbers;
    if (!ParseNumbers(text, &numbers)) return false;
    codes->insert(numbers.begin(), numbers.end());
    return true;
}

bool ParseCompression(const std::string& text, Compression* compression) {
    int value = 0;
    if (!ParseNumber(text, &value) || value < 0 || value > 2) return false;
    *compression = static_cast<Compression>(value);
    return true;
}

bool ParseCount(const std::string& text, int64_t* count) {
    return ParseNumber(text, count) && *count >= 0;
}

// "<type> <code> [<request id>]": types 954, 956, 957, 1066 and 984.
bool ParseNotice(const std::string& text, std::vector<Notice>* notices) {
    std::vector<int64_t> numbers;
    if (!ParseNumbers(text, &numbers) || numbers.size() < 2 || numbers.size() > 3) return false;
    Notice notice;
    notice.type = static_cast<int32_t>(numbers[0]);
    notice.code = static_cast<int32_t>(numbers[1]);
    if (numbers.size() == 3) notice.requestId = static_cast<int32_t>(numbers[2]);
    const int32_t types[] = {kTypeTextNotice, kTypeCommNotice, kTypeServerNotice, kTypeMeterControl,
                             kTypeHandshakeAgain};
    if (std::find(std::begin(types), std::end(types), notice.type) == std::end(types)) return false;
    notices->push_back(notice);
    return true;
}

bool ApplyKey(const std::string& key, const std::string& value, ServiceConfig* c) {
    if (key == "host") return !(c->host = value).empty();
    if (key == "port") return ParsePort(value, &c->port);
    if (key == "compact_headers") return ParseFlag(value, &c->compactHeaders);
    if (key == "identity_grant") return ParseFlag(value, &c->identityGrant);
    if (key == "version") return !(c->versionText = value).empty();
    if (key == "seed") return ParseNumber(value, &c->seed);
    if (key == "ticks_per_second") return ParseNumber(value, &c->ticksPerSecond);
    if (key == "tick_backlog") return ParseNumber(value, &c->tickBacklogBytes);
    if (key == "data_file") return (c->dataFile = value), true;
    if (key == "request_log") return (c->requestLogFile = value), true;
    if (key == "field_table") return (c->fieldTableFile = value), true;
    if (key == "compression") return ParseCompression(value, &c->compression);
    if (key == "refuse") return ParseCodes(value, &c->refusedCodes);
    if (key == "no_data") return ParseCodes(value, &c->noDataCodes);
    if (key == "refuse_connections") return ParseFlag(value, &c->refuseConnections);
    if (key == "notice") return ParseNotice(value, &c->notices);
    if (key == "hello_wait_ms") return ParseNumber(value, &c->helloWaitMs) && c->helloWaitMs >= 0;
    if (key == "hello_timeout_ms")
        return ParseNumber(value, &c->helloTimeoutMs) && c->helloTimeoutMs > 0;
    if (key == "max_clients") return ParseNumber(value, &c->maxClients) && c->maxClients > 0;
    if (key == "fault") return ParseFaultKind(value, &c->fault.kind);
    if (key == "stall_ms") return ParseNumber(value, &c->fault.stallMs) && c->fault.stallMs >= 0;
    if (key == "fault_after_ms") return ParseCount(value, &c->fault.afterMs);
    if (key == "fault_after_messages") return ParseCount(value, &c->fault.afterMessages);
    if (key == "fault_repeat") return ParseFlag(value, &c->fault.repeat);
    return false;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool LoadServiceConfig(const std::string& path, ServiceConfig* config, std::string* error) {
    std::ifstream in(path);
    if (!in) return true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
        if (equals == std::string::npos || !ApplyKey(key, value, config)) {
            *error = path + ":" + std::to_string(number) + ": bad setting \"" + line + "\"";
            return false;
        }
    }
    return true;
}

std::string DefaultConfigPath() {
    if (const std::string explicitPath = Environment("KQOCOMM_CONFIG"); !explicitPath.empty())
        return explicitPath;
    std::string folder = Environment("XDG_CONFIG_HOME");
    if (folder.empty()) folder = Environment("HOME") + "/.config";
    return folder + "/kqocomm/kqocomm.conf";
}

std::string FieldTablePath(const ServiceConfig& config, const std::string& configPath) {
    if (!config.fieldTableFile.empty()) return config.fieldTableFile;
    const size_t slash = configPath.rfind('/');
    return (slash == std::string::npos ? std::string(".") : configPath.substr(0, slash)) +
           "/fieldtable.dat";
}

bool ApplyEnvironment(ServiceConfig* config, std::string* error) {
    if (const std::string port = Environment("KQOCOMM_PORT");
        !port.empty() && !ParsePort(port, &config->port)) {
        *error = "bad KQOCOMM_PORT \"" + port + "\"";
        return false;
    }
    if (const std::string host = Environment("KQOCOMM_HOST"); !host.empty()) config->host = host;
    return true;
}

}  // namespace kqocomm
