#pragma once

#include <optional>
#include <string>
#include <string_view>

class CDataSeries;

// `text` with its first `what` replaced by `with`; the text itself when it
// holds none. Title formats come from the server's catalogue and from
// layouts, so they are never handed to printf: nothing but the one
// placeholder changes, every other '%' stays as it is.
std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with);

// What a data-type study shows for a series and which array it asks for.
struct DataTypeTitle {
    std::string title;
    // The key, or its "Mkt" fallback for a series without the group or
    // sector the key names.
    std::string requestKey;
};

// The title of a data-type study of `key` with the title `format` on the
// series, and the array to ask for:
//  - without "%g" and "%s": the format, or "symbol - format" when the series
//    is an override symbol's;
//  - "%g": the series' group name in its place (the first name when
//    firstNames is set, else the second); without a group, a series that is
//    no sector index asks for the key with "Group" turned into "Mkt" and
//    shows "Mkt", and a sector index keeps `previousTitle`;
//  - "%s": the sector name likewise, "Sector" turned into "Mkt" without one.
// Nullopt (nothing to show) when the fallback key is not in the catalogue
// (mask 3). Names come from the server services.
std::optional<DataTypeTitle> MakeDataTypeTitle(const std::string& key, const std::string& format,
                                               const CDataSeries& series, bool overrideSymbol,
                                               bool firstNames, const std::string& previousTitle);
