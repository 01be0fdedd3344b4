#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/server/protocol/text_body.h"
#include "plotmere/windows/lists/list_column.h"

// The list side's replies read into detached values on the receiver thread,
// for the interface thread to apply to the folders (CServerLists). Reading
// touches nothing shared: it splits with the re-entrant splitter and makes
// plain rows, columns and records. Names, titles and categories come with
// '/' restored.

enum class ListReplyKind {
    kReports,       // XRL: the report directory
    kSectors,       // XSL: the sector directory
    kGroups,        // XGL: the groups of the sector the reply's id names
    kMembers,       // XYL: the rows of one list
    kIndexes,       // XIL: indexes by family
    kEtfs,          // XEL: ETFs by family
    kIndexMembers,  // XICL: the member lists of indexes
    kDefinition,    // XRD, XRND: a report's definition and rows
};

// An id in no folder: what a reply's id outside the 32-bit range becomes.
inline constexpr int32_t kNoListId = INT32_MIN;

struct ReportItem {  // XRL "id/title/category/custom"
    int32_t id = 0;
    std::string title;
    std::string category;
    bool custom = false;
};

struct DirectoryItem {  // XSL, XGL "id/name/second name/code"
    int32_t id = 0;
    std::string name;
    std::string secondName;
    std::string code;
};

struct IndexItem {  // XIL "symbol/name/family"
    std::string symbol;
    std::string name;
    std::string family;
};

struct EtfItem {  // XEL "symbol/family/name/id"
    std::string symbol;
    std::string family;
    std::string name;
    int32_t id = 0;
};

struct IndexMemberItem {  // XICL "symbol/name/id"
    std::string symbol;
    std::string name;
    int32_t id = 0;
};

// One item of a definition, in the order the server sent them.
struct DefinitionStep {
    enum class Kind { kCaption, kLeftHeading, kTitle, kRightHeading, kColumn, kRow };
    Kind kind = Kind::kCaption;
    std::string text;    // the four texts
    CListColumn column;  // kColumn
    CListRow row;        // kRow: all its fields; the model cuts it to its columns
};

struct ListReply {
    ListReplyKind kind = ListReplyKind::kReports;
    // The list's id (a sector's for kGroups); kNoListId when out of range.
    int32_t id = kNoListId;
    bool final = false;
    int64_t sub = 0;

    std::vector<ReportItem> reports;
    std::vector<DirectoryItem> directory;  // sectors or groups
    std::vector<IndexItem> indexes;
    std::vector<EtfItem> etfs;
    std::vector<IndexMemberItem> indexMembers;
    // kMembers: the first item of the first part (sub 0) as the columns'
    // "title:T/..." list, then every other item a row.
    std::optional<std::vector<CListColumn>> header;
    std::vector<CListRow> rows;
    // kDefinition: the items up to the first "EOR" (any case); "CCT", "BDF"
    // and unknown keys are left out.
    std::vector<DefinitionStep> steps;
};

// Nothing for a code that is not a list reply.
std::optional<ListReply> ReadListReply(std::string_view code, const ListBody& body);
