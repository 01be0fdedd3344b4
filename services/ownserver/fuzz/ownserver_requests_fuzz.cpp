// What a client sends the own server, and the server's configuration file: request lines split
// from a byte stream in pieces of any size, the logon, data and list requests read from them, and
// "key = value" configuration lines. Lines never outgrow the reader's bound and come out exactly
// as sent; a request line splits into the parts it was joined from; what a request or a
// configuration accepts holds only what it may (servable symbols, known list types, versions of
// three numbers, fields without a comma).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "services/ownserver/protocol/line_reader.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/protocol/requests.h"
#include "services/ownserver/server/server_config.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

constexpr size_t kMaxLine = 256;

bool UsesSymbol(ownserver::DataKind kind) {
    using enum ownserver::DataKind;
    return kind == SymbolBars || kind == SymbolInfo || kind == Squeeze || kind == Seasonality;
}

void ReadRequest(const std::string& line) {
    const std::optional<ownserver::RequestLine> split = ownserver::SplitRequestLine(line);
    FUZZ_CHECK(split.has_value() == (std::count(line.begin(), line.end(), ',') >= 3));
    if (!split) return;
    FUZZ_CHECK(split->verb + "," + split->localEnd + "," + split->peerEnd + "," + split->payload ==
               line);
    if (const std::optional<ownserver::LogonRequest> logon =
            ownserver::ParseLogonRequest(split->payload)) {
        FUZZ_CHECK(logon->mode == 2 || logon->mode == 3);
        FUZZ_CHECK(logon->user.find(',') == std::string::npos);
        FUZZ_CHECK(std::count(logon->version.begin(), logon->version.end(), '.') == 2);
    }
    if (const std::optional<ownserver::DataRequest> data =
            ownserver::ParseDataRequest(split->payload)) {
        FUZZ_CHECK(!ownserver::ReplyCode(data->kind).empty());
        if (data->valid && UsesSymbol(data->kind)) {
            FUZZ_CHECK(ownserver::IsServableSymbol(data->symbol));
        }
    }
    if (const std::optional<ownserver::ListRequest> list =
            ownserver::ParseListRequest(split->payload)) {
        FUZZ_CHECK(!ownserver::ListReplyCode(list->type).empty());
    }
}

// The stream in pieces; every line handed out is a piece of the stream between carriage returns.
void ReadStream(FuzzInput& input) {
    const uint8_t piece = input.Byte();
    const std::vector<uint8_t> stream = input.RestVector();
    ownserver::LineReader reader(kMaxLine);
    std::string joined;
    size_t at = 0;
    while (at < stream.size()) {
        const size_t taken = std::min(stream.size() - at, size_t{piece} + 1);
        const bool taking = reader.Append(std::span(stream).subspan(at, taken));
        at += taken;
        while (const std::optional<std::string> line = reader.Next()) {
            FUZZ_CHECK(line->size() <= kMaxLine && line->find('\r') == std::string::npos);
            joined += *line + '\r';
            ReadRequest(*line);
        }
        if (!taking) {
            FUZZ_CHECK(reader.Overflowed());
            break;
        }
    }
    const std::string_view sent(reinterpret_cast<const char*>(stream.data()), stream.size());
    FUZZ_CHECK(sent.starts_with(joined));
    if (!reader.Overflowed()) FUZZ_CHECK(joined.size() + reader.PendingBytes() == stream.size());
}

void ReadConfig(FuzzInput& input) {
    const std::string path = Scratch().Write("ownserver.conf", input.Rest());
    ownserver::ServerConfig config;
    std::string error;
    if (!ownserver::LoadServerConfig(path, &config, &error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(config.upgradeUrl.find(',') == std::string::npos);
    FUZZ_CHECK(config.statusText.find(',') == std::string::npos);
    for (const std::string& version : {config.latestVersion, config.oldestVersion}) {
        FUZZ_CHECK(std::count(version.begin(), version.end(), '.') == 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        ReadConfig(input);
    } else {
        ReadStream(input);
    }
    return 0;
}
