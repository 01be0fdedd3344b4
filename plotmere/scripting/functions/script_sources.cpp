/*
 * Holds a host's sources in creation order and finds them again by request key. The vector owns
 * them and the map only points at them, so both must change together. Notices run front to back,
 * reaching an input before its dependents; deletion runs backwards.
 */
#include "plotmere/scripting/functions/script_sources.h"

#include <algorithm>

#include "plotmere/studies/sources/script_source.h"

ScriptSources::~ScriptSources() {
    // A vector leaves its elements' destruction order unspecified, so they are removed explicitly.
    Truncate(0);
}

CScriptSource* ScriptSources::GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_sources[static_cast<size_t>(index)].get();
}

CScriptSource& ScriptSources::Append(std::unique_ptr<CScriptSource> source, std::string key) {
    // Taken before the move empties the pointer; vector growth does not move the object, so the
    // map's pointers hold.
    CScriptSource& added = *source;
    m_sources.push_back(std::move(source));
    if (!key.empty()) m_requests[std::move(key)] = &added;
    return added;
}

CScriptSource* ScriptSources::Find(const std::string& key) const {
    const auto it = m_requests.find(key);
    return it == m_requests.end() ? nullptr : it->second;
}

bool ScriptSources::Contains(const CScriptSource* source) const {
    return source && std::any_of(m_sources.begin(), m_sources.end(),
                                 [source](const auto& held) { return held.get() == source; });
}

CScriptSource* ScriptSources::FindOwnerOf(const CScriptField& field) const {
    // Contains compares addresses without reading through the pointer, so the owner need not still
    // exist.
    CScriptSource* owner = field.GetSource();
    return Contains(owner) ? owner : nullptr;
}

void ScriptSources::Truncate(int32_t keep) {
    keep = std::max(keep, 0);
    // With five sources and keep 3, index 4 goes, then 3.
    while (GetCount() > keep) {
        const CScriptSource* last = m_sources.back().get();
        // Must come before the pop, or Find could return a deleted source.
        std::erase_if(m_requests, [last](const auto& request) { return request.second == last; });
        m_sources.pop_back();
    }
}

int32_t ScriptSources::OnSeriesLoaded(int32_t subscriptionId) {
    int32_t took = 0;
    // Bitwise or does not short-circuit, so later sources are notified even after one took the
    // series.
    for (const auto& source : m_sources) took |= source->OnSeriesLoaded(subscriptionId);
    return took;
}

int32_t ScriptSources::OnSeriesUpdated(int32_t subscriptionId) {
    int32_t took = 0;
    for (const auto& source : m_sources) took |= source->OnSeriesUpdated(subscriptionId);
    return took;
}

int32_t ScriptSources::OnSeriesReloaded(int32_t subscriptionId) {
    int32_t took = 0;
    for (const auto& source : m_sources) took |= source->OnSeriesReloaded(subscriptionId);
    return took;
}

bool ScriptSources::IsAnyStillLoading() const {
    return std::any_of(m_sources.begin(), m_sources.end(),
                       [](const auto& source) { return source->IsStillLoading(); });
}

void ScriptSources::SetCurrentBar(int32_t time) {
    for (const auto& source : m_sources) source->SetCurrentBar(time);
}
