/*
 * Builds the text replies: a head from ReplyHead and bodies that end in a carriage return. Since
 * that byte ends a reply, names and messages have their control characters replaced before they go
 * in. Lists are cut by ListParts into bodies from ListBody, with items that ListItem joins from
 * fields cleaned by ListField.
 */
#include "services/ownserver/protocol/text_replies.h"

#include <algorithm>
#include <cstdio>

namespace ownserver {
namespace {

// The same layout ListBody writes for id 0, final, part 0 and one item.
constexpr std::string_view kOneTextHead = "0,0,1,0,1,";

// Bytes from 0x80 up pass, so accented letters stay as they are.
bool IsControl(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A text on one line: control characters would end it early.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (IsControl(c)) c = ' ';
    return line;
}

// Hours wrap at a day: 3661 gives 01:01:01 and 86400 gives 00:00:00.
std::string TimeText(int32_t secondsOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondsOfDay / 3600 % 24,
                  secondsOfDay / 60 % 60, secondsOfDay % 60);
    return text;
}

}  // namespace

// No leading zeros: 20240305 gives 3/5/2024.
std::string DateText(int32_t yyyymmdd) {
    return std::to_string(yyyymmdd / 100 % 100) + "/" + std::to_string(yyyymmdd % 100) + "/" +
           std::to_string(yyyymmdd / 10000);
}

std::string ReplyHead(std::string_view code, int connection, uint32_t sequence) {
    return std::string(code) + "," + std::to_string(connection) + "," + std::to_string(sequence) +
           "|";
}

// Every item is followed by itemEnd, the last one too. Without items, id 7 as a final part 0 gives
// "7,0,1,0,0," and the carriage return.
std::string ListBody(int64_t id, bool final, int64_t sub, std::span<const std::string> items,
                     char itemEnd) {
    std::string body = std::to_string(id) + ",0," + (final ? "1" : "0") + "," +
                       std::to_string(sub) + "," + std::to_string(items.size()) + ",";
    for (const std::string& item : items) body += item + itemEnd;
    return body + "\r";
}

std::vector<std::string> ListParts(int64_t id, std::span<const std::string> items,
                                   size_t itemsPerPart, char itemEnd) {
    // With 0 items per part the loop below would never move on.
    itemsPerPart = std::max<size_t>(itemsPerPart, 1);
    std::vector<std::string> parts;
    size_t at = 0;
    // The body runs at least once, so an empty list still gives one final part.
    do {
        size_t end = at;
        size_t bytes = 0;
        // The first item of a part is taken whatever its size; otherwise an item over the limit
        // would stop all progress. The size counts items and their end characters, not the part's
        // head.
        while (end < items.size() && end - at < itemsPerPart &&
               (end == at || bytes + items[end].size() + 1 < kMostPartBytes)) {
            bytes += items[end].size() + 1;
            ++end;
        }
        // Parts are numbered from 0 by how many came before: five items at two per part give parts
        // 0, 1 and 2 with 2, 2 and 1 items, the last one final.
        parts.push_back(ListBody(id, end == items.size(), static_cast<int64_t>(parts.size()),
                                 items.subspan(at, end - at), itemEnd));
        at = end;
    } while (at < items.size());
    return parts;
}

// The fields are joined as given, so a '/' inside one would read as a boundary; ListField removes
// it beforehand.
std::string ListItem(std::span<const std::string> fields) {
    std::string item;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) item += '/';
        item += fields[i];
    }
    return item;
}

std::string ListField(std::string_view text) {
    std::string field = OneLine(text);
    for (char& c : field) {
        if (c == '/') c = '_';
        if (c == ',') c = ' ';
    }
    return field;
}

std::string LogonAcceptedBody(const LogonAcceptance& a) {
    // The order of these entries is the order on the wire.
    const std::string fields[] = {"1",
                                  OneLine(a.user),
                                  std::to_string(a.session),
                                  DateText(a.date),
                                  TimeText(a.secondsOfDay),
                                  "ownserver",
                                  "0",
                                  "0",
                                  a.latestVersion,
                                  a.oldestVersion,
                                  OneLine(a.upgradeUrl),
                                  OneLine(a.statusText)};
    std::string body;
    // An empty body marks the first field, which works because that field is "1" and never empty.
    for (const std::string& field : fields) body += (body.empty() ? "" : ",") + field;
    return body + "\r";
}

std::string LogonRefusedBody(std::string_view reason) {
    std::string body = "0,";
    body += OneLine(reason);
    body += '\r';
    return body;
}

std::string BreadthBody(const Breadth& b) {
    // The 7 is the number of values listed below and must change with them.
    std::string body = "0,0,1,0,7";
    for (const int64_t number : {b.advancing, b.declining, b.unchanged, b.total, b.upVolume,
                                 b.downVolume, b.unchangedVolume}) {
        body += ',';
        body += std::to_string(number);
    }
    return body + "\r";
}

std::string ServerMessageBody(std::string_view text) {
    std::string body(kOneTextHead);
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair counts as one break: the CR is skipped and the LF writes the mark.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        // Breaks are tested before IsControl, which would turn them into spaces.
        if (text[i] == '\n' || text[i] == '\r')
            body += "<NL>";
        else
            body += IsControl(text[i]) ? ' ' : text[i];
    }
    return body + "\r";
}

// Unlike a server message, a status text has its line breaks turned into spaces.
std::string StatusBody(std::string_view text) {
    return std::string(kOneTextHead) + OneLine(text) + "\r";
}

}  // namespace ownserver
