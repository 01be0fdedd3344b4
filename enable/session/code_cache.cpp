/*
 * Compiles sets of source texts through two process-wide caches behind one mutex: parsed texts,
 * and compile results. CompileShared looks for a finished result first; on a miss CompileNow takes
 * each text through ParseShared and compiles the modules together. The mutex covers lookups and
 * stores but not parsing or compiling, so a long compile in one thread does not hold up another.
 * Results go out as shared pointers to const, so an entry dropped from a cache stays alive for
 * those who hold it.
 */
#include "enable/session/code_cache.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "enable/session/recent_cache.h"
#include "enable/syntax/parser.h"

namespace enable::session {

namespace {

// Programs and parsed texts kept beyond the sessions that use them: enough for every script of
// a busy workspace, and a bound on what an editing session's drafts leave behind.
constexpr std::size_t kKeptPrograms = 64;
constexpr std::size_t kKeptTexts = 64;

std::size_t Mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

struct TextKey {
    // Part of the key because Parse is given it: the same text as unit 0 and as unit 1 makes two
    // entries.
    int unit = 0;
    std::string text;

    friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const {
        return Mix(std::hash<std::string>()(key.text), static_cast<std::size_t>(key.unit));
    }
};

struct ProgramKey {
    const ClassInfo* globalClass = nullptr;
    HostFunctionResolver resolver = nullptr;
    // Compared in order, so the same texts in another order are another program.
    std::vector<std::string> units;

    friend bool operator==(const ProgramKey&, const ProgramKey&) = default;
};

struct ProgramKeyHash {
    std::size_t operator()(const ProgramKey& key) const {
        std::size_t seed = std::hash<const void*>()(key.globalClass);
        seed = Mix(seed, std::hash<const void*>()(reinterpret_cast<const void*>(key.resolver)));
        for (const std::string& unit : key.units) seed = Mix(seed, std::hash<std::string>()(unit));
        return seed;
    }
};

struct CodeCache {
    std::mutex lock;
    RecentCache<TextKey, std::shared_ptr<const ParsedText>, TextKeyHash> texts{kKeptTexts};
    RecentCache<ProgramKey, std::shared_ptr<const CompileResult>, ProgramKeyHash> programs{
        kKeptPrograms};
    CodeCacheCounts counts;
};

CodeCache& Cache() {
    static CodeCache cache;
    return cache;
}

std::shared_ptr<const ParsedText> ParseShared(const std::string& text, int unit) {
    CodeCache& cache = Cache();
    TextKey key{unit, text};
    {
        const std::lock_guard hold(cache.lock);
        // Find gives a pointer into the map, which another thread could invalidate, so the shared
        // pointer is copied out while the lock is held.
        if (const auto* parsed = cache.texts.Find(key)) return *parsed;
    }
    auto parsed = std::make_shared<const ParsedText>(Parse(text, unit));
    const std::lock_guard hold(cache.lock);
    ++cache.counts.parses;
    // Another thread may have stored the same text meanwhile; Put then replaces that entry, and
    // both parses live on for their holders.
    cache.texts.Put(std::move(key), parsed);
    return parsed;
}

// Every App declaration of a session without a resolver: it compiles, and a call fails.
HostFunction MissingHostFunction(std::string_view) {
    return [](Instance&, std::span<Variant>, Variant&) {
        return Status(ErrorCode::HostFunctionNotFound);
    };
}

std::shared_ptr<const CompileResult> CompileNow(std::span<const std::string> units,
                                                const ClassInfo* globalClass,
                                                HostFunctionResolver resolver) {
    auto result = std::make_shared<CompileResult>();
    // Owns the parsed texts while modules points into them, since the cache may drop an entry
    // before Compile has run.
    std::vector<std::shared_ptr<const ParsedText>> parsed;
    std::vector<const Module*> modules;
    for (std::size_t i = 0; i < units.size(); ++i) {
        parsed.push_back(ParseShared(units[i], static_cast<int>(i)));
        const std::vector<Diagnostic>& faults = parsed.back()->diagnostics;
        result->diagnostics.insert(result->diagnostics.end(), faults.begin(), faults.end());
        modules.push_back(&parsed.back()->module);
    }
    // Tested after the loop, so the result lists the faults of every unit, in unit order, and not
    // just those of the first bad one.
    if (!result->diagnostics.empty()) return result;
    CompileOptions options;
    options.globalClass = globalClass;
    options.hostLookup = resolver ? HostFunctionLookup(resolver) : MissingHostFunction;
    *result = Compile(modules, options);
    return result;
}

}  // namespace

std::shared_ptr<const CompileResult> CompileShared(std::span<const std::string> units,
                                                   const ClassInfo* globalClass,
                                                   HostFunctionResolver resolver) {
    CodeCache& cache = Cache();
    ProgramKey key{globalClass, resolver, {units.begin(), units.end()}};
    {
        const std::lock_guard hold(cache.lock);
        if (const auto* compiled = cache.programs.Find(key)) return *compiled;
    }
    // Compiled outside the lock: two threads compiling one text at once each get a program that
    // works, and the cache keeps the later.
    std::shared_ptr<const CompileResult> compiled = CompileNow(units, globalClass, resolver);
    const std::lock_guard hold(cache.lock);
    ++cache.counts.compiles;
    // A failed compile is kept too: the same faulty texts get their diagnostics back without
    // another compile.
    cache.programs.Put(std::move(key), compiled);
    return compiled;
}

CodeCacheCounts CodeCacheStatistics() {
    CodeCache& cache = Cache();
    const std::lock_guard hold(cache.lock);
    return cache.counts;
}

void DropCodeCache() {
    CodeCache& cache = Cache();
    const std::lock_guard hold(cache.lock);
    // The counts are left alone, as they run from the start of the process.
    cache.texts.Clear();
    cache.programs.Clear();
}

}  // namespace enable::session
