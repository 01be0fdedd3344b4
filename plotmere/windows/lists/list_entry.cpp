/*
 * Keeps the window handles interested in a list beside the model they show, and carries notices
 * about that model to them as kWmListNotify messages with the model's address in lParam. Posted
 * notices wait in the queue, while sent ones run the handlers before the call returns. Reapplying
 * conditions and detaching clients also pass down into the sub-folder, which calls the same
 * methods on its own entries.
 */
#include "plotmere/windows/lists/list_entry.h"

#include <algorithm>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/windows/lists/list_folder.h"

namespace {

platform::ui::LPARAM AsLParam(const CListModel* model) {
    return reinterpret_cast<platform::ui::LPARAM>(model);
}

}  // namespace

CListEntry::CListEntry(std::string name, int32_t id, int32_t kind)
    : m_name(std::move(name)), m_id(id), m_kind(kind) {}

CListEntry::~CListEntry() = default;

CListModel& CListEntry::CreateModel(int32_t listType) {
    if (!m_model) m_model = std::make_unique<CListModel>(listType);
    return *m_model;
}

CListFolder& CListEntry::CreateSubFolder() {
    if (!m_subFolder) m_subFolder = std::make_unique<CListFolder>(m_name);
    return *m_subFolder;
}

void CListEntry::AddClient(platform::ui::WindowHandle window) {
    if (!HasClient(window)) m_clients.push_back(window);
}

size_t CListEntry::RemoveClient(platform::ui::WindowHandle window) {
    std::erase(m_clients, window);
    return m_clients.size();
}

bool CListEntry::HasClient(platform::ui::WindowHandle window) const {
    return std::find(m_clients.begin(), m_clients.end(), window) != m_clients.end();
}

void CListEntry::NotifyClients(uint32_t wParam) const {
    // Posting only queues the message, so no handler can change m_clients during this walk and no
    // copy is needed.
    for (const platform::ui::WindowHandle client : m_clients)
        platform::ui::PostMessage(client, kWmListNotify, wParam,
                                  AsLParam(GetModel()));
}

platform::ui::LRESULT CListEntry::SendToClients(uint32_t wParam) const {
    platform::ui::LRESULT result = 0;
    // A handler may detach its window meanwhile; the copy keeps the walk
    // sound.
    const std::vector<platform::ui::WindowHandle> clients = m_clients;
    for (const platform::ui::WindowHandle client : clients) {
        result = platform::ui::SendMessage(client, kWmListNotify, wParam,
                                           AsLParam(GetModel()));
    }
    return result;
}

void CListEntry::PostReady(platform::ui::WindowHandle window) const {
    platform::ui::PostMessage(window, kWmListNotify, kListReady,
                              AsLParam(GetModel()));
}

// The model has its new conditions before the send, so the handlers already find them when they
// run.
void CListEntry::ReapplyConditions() {
    if (m_model) {
        m_model->ClearColumnConditions();
        m_model->ApplyColumnConditions();
        SendToClients(kListConditionsApplied);
    }
    if (m_subFolder) m_subFolder->ReapplyConditions();
}

void CListEntry::DetachClients() {
    // Without a model the clients are neither told nor dropped. With one, the send must precede
    // the clear, because it takes its recipients from m_clients.
    if (m_model) {
        SendToClients(kListDetached);
        m_clients.clear();
    }
    if (m_subFolder) m_subFolder->DetachAllClients();
}
