/*
 * Maps a command id to one of three handlers; the handler chosen must be set, because calling an
 * empty std::function throws.
 */
#include "plotmere/dialogs/engine/list_commands.h"

#include "plotmere/dialogs/engine/dialog_ids.h"

namespace dialogs {

bool DispatchListCommand(int32_t command, int32_t listId, const ListCommandHandlers& handlers) {
    if (command == kIdAdd) {
        handlers.add();
    } else if (command == kIdEdit || command == listId) {
        handlers.edit();
    } else if (command == kIdDelete) {
        handlers.remove();
    } else {
        return false;
    }
    return true;
}

}  // namespace dialogs
