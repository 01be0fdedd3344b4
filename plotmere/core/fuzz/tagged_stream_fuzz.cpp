// The tagged stream every workspace, layout and settings file is read through. Any bytes read
// under any sequence of item and group calls, and as a workspace frame whose windows read their
// records the same way, end in an error or the end, never a crash or a loop. A stream the writer
// made from any items and groups reads back item for item, group for group.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_frame.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Reads as a window's loader does, led by the choices: items, groups entered and left.
void ReadAlong(CTaggedFile& file, FuzzInput& choices) {
    for (int step = 0; step < 64 && !choices.Empty(); ++step) {
        switch (choices.Below(4)) {
            case 0:
                file.BeginGroup();
                break;
            case 1:
                file.EndGroup();
                break;
            default:
                if (const CTaggedItem* item = file.ReadItem()) {
                    int32_t length = 0;
                    const uint8_t* blob = item->GetBlob(&length);
                    FUZZ_CHECK(length >= 0 && (length == 0 || blob != nullptr));
                    if (const char* text = item->GetText()) (void)std::strlen(text);
                }
                break;
        }
    }
}

void ReadAnything(FuzzInput& input) {
    const std::span<const uint8_t> choiceBytes = input.ShortBytes();
    const bool asWorkspace = input.Bool();
    const std::string path = Scratch().Write("any.pmw", input.Rest());
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead)) return;
    FuzzInput choices(choiceBytes.data(), choiceBytes.size());
    if (asWorkspace) {
        const WorkspaceLoadResult result =
            ReadWorkspaceFrame(file, [&choices](int32_t, CTaggedFile& record) {
                ReadAlong(record, choices);
                return true;
            });
        FUZZ_CHECK(result.windowCount >= 0);
    } else {
        ReadAlong(file, choices);
    }
    // Whatever state the choices left, the rest of the stream reads to an end.
    while (file.ReadItem() != nullptr) {
    }
}

// One step of a written stream: an item, or a group's begin or end.
struct Step {
    enum Kind { kItem, kBegin, kEnd } kind = kItem;
    uint8_t type = 0;
    int32_t tag = 0;
    int32_t number = 0;
    uint64_t doubleBits = 0;
    std::string bytes;
};

std::vector<Step> StepsOf(FuzzInput& input) {
    std::vector<Step> steps;
    int depth = 0;
    while (!input.Empty() && steps.size() < 256) {
        Step step;
        const uint32_t choice = input.Below(8);
        if (choice == 6 && depth < 16) {
            step.kind = Step::kBegin;
            ++depth;
        } else if (choice == 7 && depth > 0) {
            step.kind = Step::kEnd;
            --depth;
        } else {
            step.type = static_cast<uint8_t>(1 + choice % 5);
            step.tag = static_cast<int32_t>(input.Word());
            step.number = static_cast<int32_t>(input.Word());
            step.doubleBits = input.Word();
            step.doubleBits = step.doubleBits << 32 | input.Word();
            step.bytes = input.ShortText();
            if (step.type == CTaggedItem::kLongString && input.Bool()) {
                step.bytes += std::string(300, 'L') + step.bytes;
            }
        }
        steps.push_back(std::move(step));
    }
    Step end;
    end.kind = Step::kEnd;
    while (depth-- > 0) steps.push_back(end);
    return steps;
}

void Write(CTaggedFile& file, const Step& step) {
    switch (step.kind) {
        case Step::kBegin:
            return file.BeginGroup();
        case Step::kEnd:
            return file.EndGroup();
        case Step::kItem:
            break;
    }
    switch (step.type) {
        case CTaggedItem::kBlob:
            return file.WriteBlob(step.tag, step.bytes.data(), step.bytes.size());
        case CTaggedItem::kInt:
            return file.WriteInt(step.tag, step.number);
        case CTaggedItem::kDouble:
            return file.WriteDouble(step.tag, std::bit_cast<double>(step.doubleBits));
        case CTaggedItem::kString:
            return file.WriteString(step.tag, step.bytes);
        default:
            return file.WriteLongString(step.tag, step.bytes);
    }
}

void CheckItem(const CTaggedItem& item, const Step& step) {
    FUZZ_CHECK(item.GetType() == step.type && item.GetTag() == step.tag);
    // Texts come back up to their first NUL.
    const std::string_view text(step.bytes.c_str());
    switch (step.type) {
        case CTaggedItem::kBlob: {
            int32_t length = 0;
            const uint8_t* blob = item.GetBlob(&length);
            FUZZ_CHECK(length == static_cast<int32_t>(step.bytes.size()));
            FUZZ_CHECK(length == 0 || std::memcmp(blob, step.bytes.data(), step.bytes.size()) == 0);
            break;
        }
        case CTaggedItem::kInt:
            FUZZ_CHECK(item.GetInt() == step.number);
            break;
        case CTaggedItem::kDouble:
            FUZZ_CHECK(std::bit_cast<uint64_t>(item.GetDouble()) == step.doubleBits);
            break;
        default:
            FUZZ_CHECK(std::string_view(item.GetText()) == text);
            break;
    }
}

void RoundTrip(FuzzInput& input) {
    const std::vector<Step> steps = StepsOf(input);
    const std::string path = Scratch().PathOf("written.pmw");
    {
        CTaggedFile file;
        FUZZ_CHECK(file.Open(path, CTaggedFile::kModeWrite));
        for (const Step& step : steps) Write(file, step);
        file.Close();
    }
    CTaggedFile file;
    FUZZ_CHECK(file.Open(path, CTaggedFile::kModeRead));
    for (const Step& step : steps) {
        const CTaggedItem* item = file.ReadItem();
        if (step.kind == Step::kItem) {
            FUZZ_CHECK(item != nullptr);
            CheckItem(*item, step);
            continue;
        }
        FUZZ_CHECK(item == nullptr && !file.HasError());
        step.kind == Step::kBegin ? file.BeginGroup() : file.EndGroup();
        FUZZ_CHECK(!file.IsGroupMissing());
    }
    FUZZ_CHECK(file.ReadItem() == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        RoundTrip(input);
    } else {
        ReadAnything(input);
    }
    return 0;
}
