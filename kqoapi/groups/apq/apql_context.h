#pragma once

#include "kqoapi/groups/apq/apql_transmission.h"

namespace OstraneLP {

// What an observer is told with each record: why it came, and where it stands
// in the sequence being published (index from 0, and the sequence's length;
// a passed-through record is 0 of 1).
class apql_Context {
public:
    apql_Context(apql_Transmission::Cause cause, int recordIndex, int sequenceLength)
        : d_cause(cause), d_recordIndex(recordIndex), d_sequenceLength(sequenceLength) {}

    apql_Transmission::Cause transmissionCause() const { return d_cause; }
    int recordIndex() const { return d_recordIndex; }
    int sequenceLength() const { return d_sequenceLength; }

private:
    apql_Transmission::Cause d_cause;
    int d_recordIndex;
    int d_sequenceLength;
};

}  // namespace OstraneLP
