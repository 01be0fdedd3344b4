#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/window_handle.h"

class CListEntry;
class CListModel;

// What report windows ask of the server's list folders: the server
// connection's lists implement it and are installed at start-up; until then
// (and in tests that install nothing) nothing is asked and nothing found.
// Interface thread only.
class IListSource {
public:
    virtual ~IListSource() = default;

    // Asks the server for the entry's list and marks its model requested;
    // false when nothing was asked.
    virtual bool RequestList(CListEntry& entry) = 0;
    // The window becomes a client of the entry named `name` in "Hidden", or
    // of the list with the id in "SECTORS/Groups - Members": a loaded list is
    // announced to it at once (0x81F6 kListReady), one never requested is
    // asked for. The list's model; null when there is no such list.
    virtual CListModel* AttachHiddenList(std::string_view name,
                                         platform::ui::WindowHandle window) = 0;
    virtual CListModel* AttachSectorList(int32_t id, platform::ui::WindowHandle window) = 0;
    // Undo the attachments; nothing for a model the folder doesn't hold.
    virtual void RemoveHiddenListClient(const CListModel* model,
                                        platform::ui::WindowHandle window) = 0;
    virtual void RemoveSectorListClient(const CListModel* model,
                                        platform::ui::WindowHandle window) = 0;
};

// The installed source, or the null one; never null.
IListSource& GetListSource();
// Not owned; null puts the null source back.
void SetListSource(IListSource* source);
