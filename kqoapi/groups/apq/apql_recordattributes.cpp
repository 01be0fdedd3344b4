/*
 * Stores the texts of a log record, treating null names as empty and reusing one stream buffer for
 * successive messages.
 */
#include "kqoapi/groups/apq/apql_recordattributes.h"

#include <ios>

namespace OstraneLP {
namespace {

const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

apql_RecordAttributes::apql_RecordAttributes(fndma_Allocator* allocator)
    : d_fileName(fndma_StlAllocator<char>(allocator)),
      d_category(fndma_StlAllocator<char>(allocator)),
      d_message(allocator) {}

void apql_RecordAttributes::setFileName(const char* fileName) {
    d_fileName.assign(textOrEmpty(fileName));
}

void apql_RecordAttributes::setCategory(const char* category) {
    d_category.assign(textOrEmpty(category));
}

void apql_RecordAttributes::setMessage(std::string_view message) {
    // Writing restarts at the beginning, so the new message overwrites the old one.
    d_message.pubseekpos(0, std::ios_base::out);
    d_message.sputn(message.data(), static_cast<std::streamsize>(message.size()));
    // The terminating zero stays in the buffer, just past the message.
    d_message.sputc('\0');
    // Steps back over the zero: for "abc" the position goes from 4 to 3.
    d_message.pubseekoff(-1, std::ios_base::cur, std::ios_base::out);
}

const char* apql_RecordAttributes::message() const {
    // The buffer's data can be null, yet callers get a valid C string.
    return d_message.data() != nullptr ? d_message.data() : "";
}

}  // namespace OstraneLP
