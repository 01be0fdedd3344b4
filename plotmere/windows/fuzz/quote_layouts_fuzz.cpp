// A quote sheet's layout as a workspace holds it: its column slots (each a column of the kind
// its type id names, reading its own record) and its rows (a symbol and its position). Whatever
// the records hold, the slots and rows that read them save records that read and save to the
// same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/fuzz/tagged_resave.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

// A window handle no window has: the columns and rows only keep it.
constexpr platform::ui::WindowHandle kOwner = 77;
constexpr int kMostRecords = 16;

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Reads records of one kind until the file is done with, as the sheet's loader does.
template <typename Record, typename Make>
std::vector<uint8_t> Resave(const std::string& from, const std::string& to, Make make) {
    std::vector<std::unique_ptr<Record>> records;
    return TaggedResave(
        from, to,
        [&](CTaggedFile& file) {
            for (int i = 0; i < kMostRecords && !file.HasError() && !file.AtEnd(); ++i) {
                records.push_back(make());
                if (!records.back()->Load(file)) break;
            }
        },
        [&](CTaggedFile& file) {
            for (const auto& record : records) record->Save(file);
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const bool rows = input.Bool();
    const std::string any = Scratch().Write("layout.any", input.Rest());
    const std::string once = Scratch().PathOf("layout.once");
    const std::string twice = Scratch().PathOf("layout.twice");
    if (rows) {
        const auto make = [] { return std::make_unique<CQuoteItem>(kOwner); };
        const std::vector<uint8_t> first = Resave<CQuoteItem>(any, once, make);
        FUZZ_CHECK(Resave<CQuoteItem>(once, twice, make) == first);
    } else {
        const auto make = [] { return std::make_unique<CColumnSlot>(kOwner, 75); };
        const std::vector<uint8_t> first = Resave<CColumnSlot>(any, once, make);
        FUZZ_CHECK(Resave<CColumnSlot>(once, twice, make) == first);
    }
    return 0;
}
