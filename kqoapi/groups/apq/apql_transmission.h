#pragma once

namespace OstraneLP {

// Why records reach an observer.
struct apql_Transmission {
    enum Cause {
        PASSTHROUGH = 0,        // one record passed on directly
        TRIGGER = 1,            // a logger's buffer published for a record's trigger level
        TRIGGER_ALL = 2,        // every logger published for a record's trigger-all level
        MANUAL_PUBLISH = 3,     // a logger's publish
        MANUAL_PUBLISH_ALL = 4  // the manager's publishAll
    };
};

}  // namespace OstraneLP
