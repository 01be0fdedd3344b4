#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ownserver {

// Every reply starts "CODE,connection,sequence|": the connection's number
// and the reply's number on it, which the program reads past.
std::string ReplyHead(std::string_view code, int connection, uint32_t sequence);

// A list-like body: "id,0,final,sub,count," then each item followed by ','
// (by a line feed in XRND, `itemEnd`) and the closing carriage return.
std::string ListBody(int64_t id, bool final, int64_t sub, std::span<const std::string> items,
                     char itemEnd = ',');

// A body's parts: the items in order, at most `itemsPerPart` (at least 1) and
// fewer than kMostPartBytes bytes a part, numbered by sub from 0, the last
// one final. No items make one final part without any.
inline constexpr size_t kMostPartBytes = 60000;
std::vector<std::string> ListParts(int64_t id, std::span<const std::string> items,
                                   size_t itemsPerPart, char itemEnd = ',');

// A list item from its fields, joined by '/' (each made with ListField).
std::string ListItem(std::span<const std::string> fields);

// A day as replies write it: "m/d/yyyy" ("3/7/2025").
std::string DateText(int32_t yyyymmdd);

// One '/'-separated field of a list item: '/' is written '_', and ',' and
// control characters, which would end the item or the line, become blanks.
std::string ListField(std::string_view text);

// What an accepted logon reply says.
struct LogonAcceptance {
    std::string user;
    int session = 0;
    int32_t date = 0;  // YYYYMMDD, the server's day
    int32_t secondsOfDay = 0;
    std::string latestVersion;
    std::string oldestVersion;
    std::string upgradeUrl;
    std::string statusText;
};

// "1,user,session,m/d/yyyy,hh:mm:ss,ownserver,0,0,latest,oldest,url,status" and CR.
std::string LogonAcceptedBody(const LogonAcceptance& acceptance);
// "0,reason" and CR.
std::string LogonRefusedBody(std::string_view reason);

// The market's breadth: issues and their volumes by direction.
struct Breadth {
    int64_t advancing = 0, declining = 0, unchanged = 0, total = 0;
    int64_t upVolume = 0, downVolume = 0, unchangedVolume = 0;
    friend bool operator==(const Breadth&, const Breadth&) = default;
};

// "0,0,1,0,7," then the seven numbers in the order of Breadth, and CR.
std::string BreadthBody(const Breadth& breadth);
// "0,0,1,0,1," then the message with each line break written "<NL>", and CR.
std::string ServerMessageBody(std::string_view text);
// "0,0,1,0,1," then the text on one line, and CR.
std::string StatusBody(std::string_view text);

}  // namespace ownserver
