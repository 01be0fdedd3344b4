/*
 * Prints a local date-time followed by its offset; the local fields appear as stored, with the
 * offset not applied.
 */
#include "kqoapi/groups/fnd/fndt_datetimetz.h"

#include "kqoapi/groups/fnd/fndt_tzoffset.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

std::ostream& fndt_DatetimeTz::print(std::ostream& stream, int level, int spacesPerLevel) const {
    fndu_Print::indent(stream, level, spacesPerLevel);
    d_local.print(stream, 0, -1);
    fndt_TzOffset::print(stream, d_offset);
    // Flushes last so that the offset text is included.
    return stream << std::flush;
}

std::ostream& operator<<(std::ostream& stream, const fndt_DatetimeTz& value) {
    return value.print(stream, 0, 0);
}

}  // namespace OstraneLP
