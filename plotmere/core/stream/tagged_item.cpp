#include "plotmere/core/stream/tagged_item.h"

const char* CTaggedItem::GetText() const {
    if (m_type != kString && m_type != kLongString) return nullptr;
    return reinterpret_cast<const char*>(m_data.data());
}

std::string_view CTaggedItem::GetTextBytes() const {
    if ((m_type != kString && m_type != kLongString) || m_data.empty()) return {};
    // The terminating NUL ReadText adds is no part of the text.
    return {reinterpret_cast<const char*>(m_data.data()), m_data.size() - 1};
}

const uint8_t* CTaggedItem::GetBlob(int32_t* length) const {
    if (m_type != kBlob) {
        if (length) *length = 0;
        return nullptr;
    }
    if (length) *length = static_cast<int32_t>(m_data.size());
    // An empty blob is still a blob: callers test the pointer for the type.
    static constexpr uint8_t kEmpty = 0;
    return m_data.empty() ? &kEmpty : m_data.data();
}

void CTaggedItem::Clear() {
    m_type = kNone;
    m_tag = 0;
    m_int = 0;
    m_double = 0.0;
    m_data.clear();
    m_data.shrink_to_fit();
}
