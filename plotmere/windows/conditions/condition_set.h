#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/conditions/level_set.h"

class CTaggedFile;

// A named list of value conditions that colours the cells of list and report
// columns titled with its name.
class CConditionSet {
public:
    static constexpr int32_t kTagName = 212;

    CConditionSet() = default;
    explicit CConditionSet(std::string name) : m_name(std::move(name)) {}
    CConditionSet(const CConditionSet&) = delete;
    CConditionSet& operator=(const CConditionSet&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    CLevelSet& GetConditions() { return m_conditions; }
    const CLevelSet& GetConditions() const { return m_conditions; }
    void Copy(const CConditionSet& other);

    // A group: a group of the name, then the condition list.
    void Save(CTaggedFile& file) const;
    // Reads the group written by Save. False when the group held no name item:
    // the file has no set there. A damaged file leaves the set as far as it
    // was read (the file's error flag tells).
    bool Load(CTaggedFile& file);

private:
    std::string m_name;
    CLevelSet m_conditions;
};
