/*
 * Copies a set and moves it to and from a tagged file, where Save and Load have to open and close
 * the same groups in the same order.
 */
#include "plotmere/windows/conditions/condition_set.h"

#include "plotmere/core/stream/tagged_file.h"

void CConditionSet::Copy(const CConditionSet& other) {
    m_name = other.m_name;
    m_conditions.Copy(other.m_conditions);
}

void CConditionSet::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteString(kTagName, m_name);
    file.EndGroup();
    m_conditions.Save(file);
    file.EndGroup();
}

bool CConditionSet::Load(CTaggedFile& file) {
    bool named = false;
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // Items of another tag or without text are skipped; if several name items turn up, the
        // last one wins.
        if (item->GetTag() != kTagName || item->GetText() == nullptr) continue;
        m_name = item->GetText();
        named = true;
    }
    file.EndGroup();
    m_conditions.Load(file);
    file.EndGroup();
    return named;
}
