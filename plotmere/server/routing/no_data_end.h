#pragma once

#include "platform/ui/global_atoms.h"

class CSeriesCacheEntry;

// Where a series nothing has data for ends, whether the own server or the
// data feed said so last: the entry and its clients fail and, when it has
// clients and is not of the second daily interval, the user is to learn that
// its symbol was not found: the atom of the symbol to post with
// kConnectionNoData, which the receiver deletes. kNoAtom when nobody is told.
// Under the cache's lock.
platform::ui::Atom FailForNoData(CSeriesCacheEntry& entry);
