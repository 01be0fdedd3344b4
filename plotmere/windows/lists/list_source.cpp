/*
 * Keeps the process-wide list source, which starts as a do-nothing object so that GetListSource
 * can return a reference without a null test. An installed source is held by bare pointer and must
 * stay alive until another one replaces it.
 */
#include "plotmere/windows/lists/list_source.h"

namespace {

class NullListSource final : public IListSource {
public:
    bool RequestList(CListEntry&) override { return false; }
    CListModel* AttachHiddenList(std::string_view, platform::ui::WindowHandle) override {
        return nullptr;
    }
    CListModel* AttachSectorList(int32_t, platform::ui::WindowHandle) override { return nullptr; }
    void RemoveHiddenListClient(const CListModel*, platform::ui::WindowHandle) override {}
    void RemoveSectorListClient(const CListModel*, platform::ui::WindowHandle) override {}
};

NullListSource g_nullSource;
IListSource* g_source = &g_nullSource;

}  // namespace

IListSource& GetListSource() {
    return *g_source;
}

void SetListSource(IListSource* source) {
    g_source = source != nullptr ? source : &g_nullSource;
}
