// A study's drawing tools (the line-tool list of a chart layout or workspace) and the defaults
// of new tools, "LineDefaults.cfg". Whatever a file holds, what loads saves to a file that loads
// and saves to the same bytes.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/fuzz/tagged_resave.h"
#include "platform/base/folders.h"
#include "plotmere/charts/tools/line_defaults.h"
#include "plotmere/charts/tools/line_tool_list.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

void ToolList(FuzzInput& input) {
    const std::string any = Scratch().Write("tools.any", input.Rest());
    const auto resave = [](const std::string& from, const std::string& to) {
        CLineToolList list;
        return TaggedResave(
            from, to, [&list](CTaggedFile& file) { list.Load(file); },
            [&list](CTaggedFile& file) { list.Save(file); });
    };
    const std::vector<uint8_t> once = resave(any, Scratch().PathOf("tools.once"));
    const std::vector<uint8_t> twice =
        resave(Scratch().PathOf("tools.once"), Scratch().PathOf("tools.twice"));
    FUZZ_CHECK(once == twice);
}

std::vector<uint8_t> SavedDefaults() {
    GetLineDefaults().changed = true;
    FUZZ_CHECK(SaveLineDefaults());
    return FileBytes(LineDefaultsFilePath());
}

void Defaults(FuzzInput& input) {
    Scratch().Write(kLineDefaultsFileName, input.Rest());
    ResetLineDefaults();
    FUZZ_CHECK(LoadLineDefaults());
    const std::vector<uint8_t> once = SavedDefaults();
    ResetLineDefaults();
    FUZZ_CHECK(LoadLineDefaults());
    FUZZ_CHECK(SavedDefaults() == once);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetUserDataFolder(Scratch().Path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        Defaults(input);
    } else {
        ToolList(input);
    }
    return 0;
}
