#pragma once

#include <ostream>

#include "kqoapi/groups/apq/apql_observer.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"

namespace OstraneLP {

// Writes each record as one block of text to a stream, one record at a time:
// a newline, then the time stamp (DDMONYYYY_hh:mm:ss.mmm), process id, thread
// id, severity name, file name, line number, category, message and each user
// field on one line, every item followed by a space; then a newline and a
// flush. The context is not written.
class apql_DefaultObserver : public apql_Observer {
public:
    // stream must outlive the observer.
    explicit apql_DefaultObserver(std::ostream* stream) : d_stream_p(stream) {}

    void publish(const ctqma_SharedPtr<apql_Record>& record, const apql_Context& context) override;

private:
    std::ostream* d_stream_p;
    ctqmt_Mutex d_mutex;  // keeps each record's text contiguous
};

}  // namespace OstraneLP
