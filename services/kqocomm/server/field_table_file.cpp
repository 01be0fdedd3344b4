/*
 * Supplies a built-in field table and writes it out where no file can be opened for reading yet. A
 * file that opens is kept whatever it holds, even if it is empty.
 */
#include "services/kqocomm/server/field_table_file.h"

#include <filesystem>
#include <fstream>

namespace kqocomm {

// The order of columns is the one named in the second heading line, and each row must fill all
// ten.
std::string FieldTableText() {
    return "# Field table of the kqocomm stand-in service\n"
           "# id|mnemonic|category|type|flags|description|units|a|b|c\n"
           "1|LAST_PRICE|1|Price|1|Last Price|Price|0|0|0\n"
           "7|VOLUME|1|Integer|1|Volume|Shares|0|0|0\n"
           "9|HIGH|1|Price|1|High Price|Price|0|0|0\n"
           "10|LOW|1|Price|1|Low Price|Price|0|0|0\n"
           "14|CLOSE|1|Price|1|Close Price|Price|0|0|0\n"
           "45|OPEN|1|Price|1|Open Price|Price|0|0|0\n"
           "67|TIME|1|Time|1|Time of Event|Seconds|0|0|0\n"
           "94|VWAP|1|Price|1|Volume Weighted Average Price|Price|0|0|0\n"
           "108|MARKET_VWAP|1|Price|1|Market Volume Weighted Average Price|Price|0|0|0\n"
           "1366|PX_OPEN|2|Price|3|Open Price (history)|Price|0|0|0\n"
           "1367|PX_HIGH|2|Price|3|High Price (history)|Price|0|0|0\n"
           "1368|PX_LOW|2|Price|3|Low Price (history)|Price|0|0|0\n"
           "1369|PX_VOLUME|2|Real|3|Volume (history)|Shares|0|0|0\n"
           "2000|NAME|3|Character|0|Security Name|Text|0|0|0\n"
           "2001|TICKER|3|Character|0|Ticker|Text|0|0|0\n"
           "2002|SECURITY_TYP|3|Character|0|Security Type|Text|0|0|0\n"
           "2003|INDUSTRY_GROUP|3|Character|0|Industry Group|Text|0|0|0\n"
           "2004|INDUSTRY_SECTOR|3|Character|0|Industry Sector|Text|0|0|0\n"
           "5823|VWAP_VOLUME|1|Integer|1|Volume of the VWAP Trades|Shares|0|0|0\n"
           "5824|VWAP_NUM_TRADES|1|Integer|1|Number of the VWAP Trades|Trades|0|0|0\n"
           "6996|TIME_ZONE_OFFSET|3|Integer|0|Seconds to Add to Times of Day|Seconds|0|0|0\n";
}

bool EnsureFieldTableFile(const std::string& path, std::string* error) {
    if (std::ifstream(path)) return true;
    // Its folder is the service's configuration folder, which a fresh
    // machine does not have yet.
    std::error_code ignored;
    // A failure here is not reported on its own: without the folder the stream below cannot open,
    // and the function ends in the error about the table.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out << FieldTableText();
    // Closing writes out what is still buffered, so a failure at that point shows in the test
    // below. Tested before the close, the stream could look good with text not yet written.
    out.close();
    if (out) return true;
    *error = "cannot write the field table " + path;
    return false;
}

}  // namespace kqocomm
