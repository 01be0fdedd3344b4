#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/menu.h"

// Inserts the server's data-type catalogue (GetServerServices) into `menu` at
// `position` as a popup titled `caption`: the records whose flags share a bit
// with the mask, in catalogue order, group 0 and hidden records
// (kDataTypeHidden) left out unless `includeHidden` asks for the hidden ones.
// A sub-popup titled with the group's name opens wherever the group changes
// from one offered record to the next; each item's command is firstCommand +
// the record's index and its text the record's name (else its key); a record
// whose command would pass lastCommand is left out, so that the items stay
// in the range their handler owns. Inserts nothing when no record is offered.
void BuildDataTypeMenu(platform::ui::Menu& menu, int32_t position, uint32_t mask,
                       uint32_t firstCommand, const std::string& caption, bool includeHidden,
                       uint32_t lastCommand = UINT32_MAX);
