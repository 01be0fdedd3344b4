#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/pairs/pair_series.h"

class IPairListHost;

// The user's pair definitions, one ".pmp" file each in the pairs folder,
// kept in name order (exact character order); pairs made from typed names
// follow at the end. Names are unique.
class CPairList {
public:
    explicit CPairList(IPairListHost* host = nullptr) : host_(host) {}
    CPairList(const CPairList&) = delete;
    CPairList& operator=(const CPairList&) = delete;

    // Not owned; null tells no one.
    void SetHost(IPairListHost* host) { host_ = host; }

    // Creates the folder when missing and loads every ".pmp" file in it;
    // files that can't be read or have another version are skipped.
    void LoadFolder(const std::string& path);
    // Writes every modified pair to its file. False when some file could not
    // be written (those pairs stay modified) or no folder was loaded.
    bool SaveAll();

    // The pair of exactly this name; otherwise the pair the name parses to.
    int32_t FindPair(const std::string& name);
    // "#IBM-MSFT", "#IBM*2:MSFT": a temporary pair named by the whole text,
    // appended at the end; -1 for a text without one of "-:;&.!@+" or with
    // an empty side.
    int32_t AddParsedPair(const std::string& text);
    bool GetFirstLongSymbol(const std::string& name, std::string& symbol);
    // A new name goes in name order; an existing one is replaced in place,
    // silently with `replace`, else when the user agrees. -1 when refused.
    int32_t AddPair(std::unique_ptr<CPairSeries> pair, bool replace);

    // The Create Pair dialog on pair i, or on a new pair for -1. True on OK.
    bool EditPair(int32_t i);
    // Pairs "#A-B" from the lines "a,b" of a text file the user picks, into
    // a folder the user names.
    void ImportPairs();
    // False when i is out of range.
    bool DeletePair(int32_t i);
    void DeleteGroup(const std::string& group);

    int32_t GetCount() const { return static_cast<int32_t>(pairs_.size()); }
    // Null out of range.
    const CPairSeries* GetAt(int32_t i) const;
    // With its trailing separator; empty until LoadFolder.
    const std::string& GetFolder() const { return folder_; }

private:
    int32_t IndexOf(const std::string& name) const;
    int32_t InsertionPoint(const CPairSeries& pair) const;
    int32_t Insert(std::unique_ptr<CPairSeries> pair);
    std::string PathOf(const std::string& name) const;
    bool Save(CPairSeries& pair);
    void RemoveFile(const std::string& name) const;
    bool Rename(int32_t i, CPairSeries& edited);
    void RebuildFolder();
    void Updated(const std::string& name);
    void Reloaded(const std::string& name);

    IPairListHost* host_;
    std::vector<std::unique_ptr<CPairSeries>> pairs_;
    std::string folder_;
};

// The user data folder's "Pairs", which start-up loads.
std::string DefaultPairsFolder();
