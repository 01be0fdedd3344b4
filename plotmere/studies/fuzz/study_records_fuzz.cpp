// Study records as a chart or pane layout (and a workspace) holds them, read by the study the
// factory makes for loading. Whatever a record holds, the study that read it saves a record that
// reads and saves to the same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/fuzz/tagged_resave.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/factory/study_factory.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// The kinds the factory makes.
const std::vector<int32_t>& Kinds() {
    static const std::vector<int32_t> kinds = [] {
        RegisterBuiltInStudies();
        std::vector<int32_t> ids;
        for (const StudyCatalogEntry& entry : StudyCatalog()) {
            if (GetStudyMaker(entry.commandId) != nullptr) ids.push_back(entry.commandId);
        }
        return ids;
    }();
    return kinds;
}

std::vector<uint8_t> Resave(int32_t kind, const std::string& from, const std::string& to) {
    CChartData chart;
    std::unique_ptr<CStudy> study = CreateStudy(kind, nullptr, &chart, -1);
    FUZZ_CHECK(study != nullptr);
    return TaggedResave(
        from, to,
        [&study](CTaggedFile& file) {
            study->Load(file);
            study->ResolveInput(CStudyInputList());
        },
        [&study](CTaggedFile& file) { study->Save(file); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZ_CHECK(!Kinds().empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t kind = Kinds()[input.Below(static_cast<uint32_t>(Kinds().size()))];
    const std::string any = Scratch().Write("study.any", input.Rest());
    const std::vector<uint8_t> once = Resave(kind, any, Scratch().PathOf("study.once"));
    const std::vector<uint8_t> twice =
        Resave(kind, Scratch().PathOf("study.once"), Scratch().PathOf("study.twice"));
    FUZZ_CHECK(once == twice);
    return 0;
}
