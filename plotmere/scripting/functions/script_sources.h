#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CScriptField;
class CScriptSource;

// The script sources one host owns (a script study, the runner of a script
// column's row), in the order they were made: price sources of other symbols
// and intervals and indicators on them, each kept under the request that made
// it, so that a script asking again for the same thing (as a Calculate run on
// every bar does) gets the same source rather than a new one and a new
// subscription each time. Every call belongs to the interface thread.
class ScriptSources {
public:
    ScriptSources() = default;
    // Deletes the sources, the last first: a source goes before the source it
    // is built on.
    ~ScriptSources();
    ScriptSources(const ScriptSources&) = delete;
    ScriptSources& operator=(const ScriptSources&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(m_sources.size()); }
    // Null outside 0 .. GetCount() - 1.
    CScriptSource* GetAt(int32_t index) const;

    // Appends the source, under the request key when one is given (empty:
    // none); returns it.
    CScriptSource& Append(std::unique_ptr<CScriptSource> source, std::string key = {});
    // The source a request of that key made; null when none (or its source
    // has been deleted).
    CScriptSource* Find(const std::string& key) const;
    bool Contains(const CScriptSource* source) const;
    // The source of these that owns the field; null for a field of none of
    // them (a study's output, a field of a source deleted meanwhile).
    CScriptSource* FindOwnerOf(const CScriptField& field) const;

    // Deletes every source from index `keep` on, the last first, with the
    // requests that made them.
    void Truncate(int32_t keep);

    // The chart's series notices, to every source in order: 1 when any of
    // them took the series, else 0.
    int32_t OnSeriesLoaded(int32_t subscriptionId);
    int32_t OnSeriesUpdated(int32_t subscriptionId);
    int32_t OnSeriesReloaded(int32_t subscriptionId);
    // True while any source waits for data a script must not run without.
    bool IsAnyStillLoading() const;
    // Every source on the bar of the time value (-1: before the first bar).
    void SetCurrentBar(int32_t time);

private:
    std::vector<std::unique_ptr<CScriptSource>> m_sources;
    std::unordered_map<std::string, CScriptSource*> m_requests;
};
