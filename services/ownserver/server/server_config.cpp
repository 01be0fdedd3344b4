/*
 * Fills a ServerConfig from a settings file and from environment variables. LoadServerConfig cuts
 * each line into a key and a value, and ApplyKey picks how that key's text is checked and stored.
 * ApplyServerEnvironment then overwrites fields of the same struct, so it has to run after the
 * file is loaded. Both return false with a message for the user when a value is refused.
 */
#include "services/ownserver/server/server_config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/base/home_folder.h"
#include "services/ownserver/protocol/request_line.h"

namespace ownserver {
namespace {

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

template <typename Number>
bool ParseNumber(std::string_view text, Number* out) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "80x" yields 80 with end short of
    // the text; comparing the two ends refuses it. On failure *out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    *out = value;
    return true;
}

bool ParsePort(std::string_view text, uint16_t* port) {
    int value = 0;
    // Port 0 is refused, so "any free port" can be asked for only by setting the field in code,
    // not from the file or the environment.
    if (!ParseNumber(text, &value) || value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

bool ParseVersion(const std::string& text, std::string* version) {
    const auto parts = SplitFields(text, '.');
    uint16_t part = 0;
    if (parts.size() != 3) return false;
    // Each part must fit in 16 bits, so "1.0.70000" fails. The text is kept as written, not
    // rebuilt from the numbers.
    for (std::string_view number : parts)
        if (!ParseNumber(number, &part)) return false;
    *version = text;
    return true;
}

bool ParseUsers(const std::string& text, std::map<std::string, std::string>* users) {
    // The pairs gather in a separate map that replaces the old one only on success, so a users
    // line removes the default account unless it names it again. For a repeated user the last
    // password wins.
    std::map<std::string, std::string> parsed;
    for (std::string_view entry : SplitFields(text)) {
        const std::string pair = Trim(entry);
        // Only the first colon separates: "demo:a:b" is user demo with password a:b. An empty
        // password is accepted, an empty user is not.
        const size_t colon = pair.find(':');
        if (colon == std::string::npos || colon == 0) return false;
        parsed[pair.substr(0, colon)] = pair.substr(colon + 1);
    }
    *users = std::move(parsed);
    return true;
}

// A field of the logon reply: a comma would split it.
bool ParseLineField(const std::string& text, std::string* field) {
    if (text.find(',') != std::string::npos) return false;
    *field = text;
    return true;
}

bool ParseSwitch(const std::string& text, bool* on) {
    if (text == "yes" || text == "on" || text == "true" || text == "1") return (*on = true), true;
    if (text == "no" || text == "off" || text == "false" || text == "0") return (*on = false), true;
    return false;
}

template <typename Number>
bool ParsePositive(std::string_view text, Number* out) {
    Number value{};
    // For an unsigned field this catches only zero, as from_chars already refuses a minus sign
    // there.
    if (!ParseNumber(text, &value) || value <= 0) return false;
    *out = value;
    return true;
}

bool ApplyKey(const std::string& key, const std::string& value, ServerConfig* c) {
    if (key == "host") return !(c->host = value).empty();
    if (key == "port") return ParsePort(value, &c->port);
    if (key == "http_port") return ParsePort(value, &c->httpPort);
    if (key == "seed") return ParseNumber(std::string_view(value), &c->seed);
    if (key == "data_file") return (c->dataFile = value), true;
    if (key == "users") return ParseUsers(value, &c->users);
    if (key == "latest_version") return ParseVersion(value, &c->latestVersion);
    if (key == "oldest_version") return ParseVersion(value, &c->oldestVersion);
    if (key == "upgrade_url") return ParseLineField(value, &c->upgradeUrl);
    if (key == "status_text") return ParseLineField(value, &c->statusText);
    if (key == "message") return (c->message = value), true;
    if (key == "request_log") return (c->requestLogFile = value), true;
    if (key == "send_sectors") return ParseSwitch(value, &c->sendSectors);
    if (key == "logon_timeout_ms")
        return ParsePositive(std::string_view(value), &c->logonTimeoutMs);
    if (key == "idle_timeout_ms") return ParsePositive(std::string_view(value), &c->idleTimeoutMs);
    if (key == "logon_grace_ms") return ParsePositive(std::string_view(value), &c->logonGraceMs);
    if (key == "max_clients") return ParsePositive(std::string_view(value), &c->maxClients);
    return false;
}

std::string Environment(const char* name) {
    // An unset variable and an empty one look the same to the callers, which treat both as not
    // given.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error) {
    std::ifstream in(path);
    if (!in) return true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut before anything else, so no value, a password included, can hold a
        // '#'. "port = 4000 # lab" leaves the key "port" and the value "4000".
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        // Lines before a refused one stay applied, so config may be partly changed when this
        // returns false.
        if (equals == std::string::npos ||
            !ApplyKey(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), config)) {
            *error = path + ":" + std::to_string(number) + ": bad setting \"" + line + "\"";
            return false;
        }
    }
    return true;
}

std::string DefaultServerConfigPath() {
    if (const std::string explicitPath = Environment("OWNSERVER_CONFIG"); !explicitPath.empty())
        return explicitPath;
    std::string folder = Environment("XDG_CONFIG_HOME");
    if (folder.empty()) folder = platform::HomeFolder() + "/.config";
    return folder + "/ownserver/ownserver.conf";
}

bool ApplyServerEnvironment(ServerConfig* config, std::string* error) {
    if (const std::string port = Environment("OWNSERVER_PORT");
        !port.empty() && !ParsePort(port, &config->port)) {
        *error = "bad OWNSERVER_PORT \"" + port + "\"";
        return false;
    }
    if (const std::string host = Environment("OWNSERVER_HOST"); !host.empty()) config->host = host;
    return true;
}

}  // namespace ownserver
