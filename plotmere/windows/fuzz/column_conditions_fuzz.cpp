// "ColumnConditions.cfg", the condition sets of list columns. Whatever the file holds, reading
// it ends, and the sets read save to a file that reads and saves to the same bytes.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/fuzz/tagged_resave.h"
#include "plotmere/windows/conditions/column_conditions_file.h"
#include "plotmere/windows/conditions/condition_set_list.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

std::vector<uint8_t> Resave(const std::string& from, const std::string& to) {
    CConditionSetList list;
    return TaggedResave(
        from, to, [&list](CTaggedFile& file) { ReadColumnConditions(file, list); },
        [&list](CTaggedFile& file) { WriteColumnConditions(file, list); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::string any = Scratch().Write(kColumnConditionsFileName, input.Rest());
    const std::vector<uint8_t> once = Resave(any, Scratch().PathOf("once.cfg"));
    const std::vector<uint8_t> twice =
        Resave(Scratch().PathOf("once.cfg"), Scratch().PathOf("twice.cfg"));
    FUZZ_CHECK(once == twice);
    return 0;
}
