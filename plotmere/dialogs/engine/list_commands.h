#pragma once

#include <cstdint>
#include <functional>

namespace dialogs {

// What the list dialogs do on their toolbar's commands.
struct ListCommandHandlers {
    std::function<void()> add;
    std::function<void()> edit;
    std::function<void()> remove;
};

// Runs the handler of a list dialog's command: add 1007, edit 1008 (and a
// double click on the list, which reports the list's id), delete 1011. False
// for any other command.
bool DispatchListCommand(int32_t command, int32_t listId, const ListCommandHandlers& handlers);

}  // namespace dialogs
