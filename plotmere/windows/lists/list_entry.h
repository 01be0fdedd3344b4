#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/windows/lists/list_model.h"

class CListFolder;

// 0x81F6's wParam, lParam the list model (or the folder, for the server
// connection's folder notices).
inline constexpr uint32_t kListReady = 1;
inline constexpr uint32_t kListComplete = 2;  // to the list window
inline constexpr uint32_t kListPairsFolder = 3;
inline constexpr uint32_t kListConditionsApplied = 4;
inline constexpr uint32_t kListDetached = 5;
inline constexpr uint32_t kListMyLists = 6;
inline constexpr uint32_t kListFavorites = 7;

// A named list of a folder: a leaf owning its model, or a folder entry owning
// a sub-folder, and the windows waiting for or showing the model. Touched on
// the interface thread only.
class CListEntry {
public:
    CListEntry(std::string name, int32_t id, int32_t kind);
    ~CListEntry();
    CListEntry(const CListEntry&) = delete;
    CListEntry& operator=(const CListEntry&) = delete;

    const std::string& GetName() const { return m_name; }
    // A second text: the file of a list of the user's own.
    const std::string& GetSecondText() const { return m_secondText; }
    void SetSecondText(std::string text) { m_secondText = std::move(text); }
    // The server's id of the list (0 when it has none).
    int32_t GetId() const { return m_id; }
    int32_t GetKind() const { return m_kind; }

    // The model, made empty (never requested) on the first call; null until
    // then.
    CListModel& CreateModel(int32_t listType);
    CListModel* GetModel() const { return m_model.get(); }
    // The sub-folder, named like the entry, made on the first call; null
    // until then.
    CListFolder& CreateSubFolder();
    CListFolder* GetSubFolder() const { return m_subFolder.get(); }

    // Windows waiting for or showing the model, not owned.
    // A window already present is not added twice.
    void AddClient(platform::ui::WindowHandle window);
    // The number of clients left.
    size_t RemoveClient(platform::ui::WindowHandle window);
    bool HasClient(platform::ui::WindowHandle window) const;
    const std::vector<platform::ui::WindowHandle>& GetClients() const { return m_clients; }

    // Posts 0x81F6 with wParam and lParam = the model to every client
    // (kListReady: the list is ready).
    void NotifyClients(uint32_t wParam) const;
    // The same, sent: the clients' handlers run before it returns; the last
    // client's answer, 0 without clients.
    platform::ui::LRESULT SendToClients(uint32_t wParam) const;
    // Posts 0x81F6 kListReady with the model to one window.
    void PostReady(platform::ui::WindowHandle window) const;

    // With a model: its column conditions applied again, then the clients
    // told (kListConditionsApplied, sent). With a sub-folder: every entry of
    // it likewise.
    void ReapplyConditions();
    // With a model: the clients told they are let go (kListDetached, sent)
    // and forgotten. With a sub-folder: every entry of it likewise.
    void DetachClients();

private:
    std::string m_name;
    std::string m_secondText;
    int32_t m_id;
    int32_t m_kind;
    std::unique_ptr<CListModel> m_model;
    std::unique_ptr<CListFolder> m_subFolder;
    std::vector<platform::ui::WindowHandle> m_clients;
};
