// The list side's texts: list replies read into rows, columns and records, the list-spec texts of
// columns and rows, the user's list files and their import text, and the report list file
// "BatchReports.dat". What a reply holds never outgrows its body; an imported list reads back
// with its name and symbols; the report list saves to a file that loads to the same entries.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/server/lists/list_files.h"
#include "plotmere/server/lists/list_replies.h"
#include "plotmere/server/lists/report_list.h"
#include "plotmere/server/protocol/text_body.h"
#include "plotmere/windows/lists/list_specs.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

constexpr std::array<std::string_view, 10> kCodes = {"XRL", "XSL",  "XGL", "XYL",  "XIL",
                                                     "XEL", "XICL", "XRD", "XRND", "XZD"};

void ReadReply(FuzzInput& input) {
    const std::string_view code = kCodes[input.Below(kCodes.size())];
    const char itemEnd = code == "XRND" ? '\n' : ',';
    const std::string text = input.RestText();
    const std::optional<ListBody> body = ParseListBody(text, itemEnd);
    if (!body) return;
    const std::optional<ListReply> reply = ReadListReply(code, *body);
    FUZZ_CHECK(reply.has_value() == (code != "XZD"));
    if (!reply) return;
    FUZZ_CHECK(reply->final == body->IsFinal() && reply->sub == body->sub);
    const size_t items = body->items.size();
    FUZZ_CHECK(reply->reports.size() <= items && reply->directory.size() <= items);
    FUZZ_CHECK(reply->indexes.size() <= items && reply->etfs.size() <= items);
    FUZZ_CHECK(reply->indexMembers.size() <= items && reply->steps.size() <= items);
    FUZZ_CHECK(reply->rows.size() + (reply->header ? 1 : 0) <= items);
}

bool ValidColumn(const CListColumn& column) {
    return column.kind >= kColumnText && column.kind <= kColumnDate && column.role >= kRoleNone &&
           column.role <= kRoleKey3 && (column.exportable == 0 || column.exportable == 1);
}

void ReadSpecs(FuzzInput& input) {
    const int32_t flag = static_cast<int32_t>(input.Word());
    const std::string text = input.RestText();
    const std::vector<std::string> fields = SplitListFields(text);
    FUZZ_CHECK(fields.size() <= text.size() + 1);
    FUZZ_CHECK(ValidColumn(ParseColumnSpec(text)));
    for (const CListColumn& column : ParseColumnList(text)) FUZZ_CHECK(ValidColumn(column));
    const CListRow row = ParseRowSpec(text, flag);
    FUZZ_CHECK(row.flag == flag && row.cells.size() <= text.size() + 1);
}

// An imported list reads back as a list file with its name and one upper-case symbol for each
// line that starts with a letter.
void ImportList(FuzzInput& input) {
    std::string name = input.ShortText();
    std::replace(name.begin(), name.end(), '\n', ' ');
    if (!name.empty() && name.back() == '\r') name.back() = ' ';
    const std::string source = input.RestText();
    const std::string imported = ImportedListText(name, source);
    FUZZ_CHECK(!imported.empty() && imported.back() == '\n');
    const ListFileContents contents = ParseListFile(imported);
    FUZZ_CHECK(contents.name == name);
    for (const std::string& symbol : contents.symbols) {
        FUZZ_CHECK(!symbol.empty() && std::isalpha(static_cast<unsigned char>(symbol[0])));
        FUZZ_CHECK(symbol.find_first_of(",\t-:;\n") == std::string::npos);
    }
    const ListFileContents any = ParseListFile(source);
    FUZZ_CHECK(any.name.find('\n') == std::string::npos);
}

// What loads saves and loads again to the same entries.
void ReportList(FuzzInput& input) {
    const std::string path = Scratch().Write("BatchReports.dat", input.Rest());
    CReportList list;
    FUZZ_CHECK(list.Load(path));
    const std::vector<CReportList::Entry> loaded = list.Entries();
    list.Remove("\n",
                CReportList::kBatch);  // no loaded name holds a line end: only marks it changed
    FUZZ_CHECK(list.IsChanged() && list.Entries() == loaded);
    FUZZ_CHECK(list.Save(path) && !list.IsChanged());
    CReportList again;
    FUZZ_CHECK(again.Load(path));
    FUZZ_CHECK(again.Entries() == loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    switch (input.Below(4)) {
        case 0:
            ReadReply(input);
            break;
        case 1:
            ReadSpecs(input);
            break;
        case 2:
            ImportList(input);
            break;
        default:
            ReportList(input);
            break;
    }
    return 0;
}
