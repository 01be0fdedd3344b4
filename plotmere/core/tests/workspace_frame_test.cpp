#include "plotmere/core/stream/workspace_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/file_error.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"

namespace {

class WorkspaceFrame : public TaggedFileTest {
protected:
    // Loads the file, recording the kind, the file's version and the record's
    // item 1 of every window.
    WorkspaceLoadResult Load(const std::string& path) {
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        return ReadWorkspaceFrame(file, [this](int32_t kind, CTaggedFile& in) {
            int32_t value = 0;
            in.BeginGroup();
            while (const CTaggedItem* item = in.ReadItem()) {
                if (item->GetTag() == 1) value = item->GetInt();
            }
            in.EndGroup();
            m_loaded.push_back({kind, in.GetVersion(), value});
            return true;
        });
    }

    struct Loaded {
        int32_t kind;
        int32_t version;
        int32_t value;
        bool operator==(const Loaded&) const = default;
    };
    std::vector<Loaded> m_loaded;
};

TEST_F(WorkspaceFrame, AnEmptyWorkspaceIsTheVersionItemAndAnEmptyGroup) {
    const std::string path = PathOf("empty.pmw");
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    WriteWorkspaceFrame(file, {});
    file.Close();
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{0x02, 0x64, 0x00, 0x00, 0x00, 0xD0, 0x07, 0x00,
                                                    0x00, 0xFE, 0xFF}));

    const WorkspaceLoadResult result = Load(path);
    EXPECT_EQ(result.windowCount, 0);
    EXPECT_EQ(result.version, 2000);
    EXPECT_FALSE(result.hasArrangement);
    EXPECT_TRUE(result.error.empty());
}

TEST_F(WorkspaceFrame, WindowsAreWrittenInOrderAndLoadedWithTheFilesVersion) {
    const std::string path = PathOf("two.pmw");
    auto record = [](int32_t value) {
        return [value](CTaggedFile& out) {
            out.BeginGroup();
            out.WriteInt(1, value);
            out.EndGroup();
        };
    };
    const WorkspaceWindowWriter windows[] = {{1, record(11)}, {5, record(55)}};
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    WriteWorkspaceFrame(file, windows);
    file.Close();

    const WorkspaceLoadResult result = Load(path);
    EXPECT_EQ(result.windowCount, 2);
    EXPECT_EQ(m_loaded, (std::vector<Loaded>{{1, 2000, 11}, {5, 2000, 55}}));
}

// A caller replacing its windows hears of the file only once it has shown
// itself a workspace, and before its first window.
TEST_F(WorkspaceFrame, BeforeWindowsRunsOnceTheVersionItemIsRead) {
    struct Case {
        const char* name;
        TaggedBytes bytes;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"workspace",
         TaggedBytes().Int(100, 2000).Int(101, 1).Begin().End().Begin().End(),
         {"before", "window"}},
        {"empty workspace", TaggedBytes().Int(100, 2000).Begin().End(), {"before"}},
        {"no version item", TaggedBytes().Int(101, 1).Begin().End().Begin().End(), {}},
        {"nothing", TaggedBytes(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(c.bytes.Get()), CTaggedFile::kModeRead));
        std::vector<std::string> calls;
        const WorkspaceLoadResult result = ReadWorkspaceFrame(
            file,
            [&calls](int32_t, CTaggedFile& in) {
                calls.push_back("window");
                in.BeginGroup();
                while (in.ReadItem() != nullptr) {
                }
                in.EndGroup();
                return true;
            },
            [&calls] { calls.push_back("before"); });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(result.hasVersion, !c.calls.empty());
    }
}

TEST_F(WorkspaceFrame, OldFilesCarryTheArrangementAndOtherItemsAreIgnored) {
    struct Case {
        const char* name;
        TaggedBytes bytes;
        int32_t arrangement;
        bool hasArrangement;
        size_t windows;
        int32_t lastKind;
    };
    const Case cases[] = {
        {"old with tiling",
         TaggedBytes().Int(100, 1000).Int(101, 9).Begin().Int(1, 3).End().Begin().Int(214, 2).End(),
         2, true, 1, 9},
        {"old without tiling", TaggedBytes().Int(100, 1000).Begin().End(), 1, true, 0, 0},
        {"new ignores 214", TaggedBytes().Int(100, 2000).Begin().Int(214, 2).End(), 1, false, 0, 0},
        {"unknown top-level items",
         TaggedBytes()
             .Int(100, 2000)
             .String(102, "x")
             .Int(101, 8)
             .Begin()
             .End()
             .Double(103, 1.0)
             .Int(101, 10)
             .Begin()
             .End()
             .Begin()
             .End(),
         1, false, 2, 10},
        // Without the version item the file is version 0: no window, and its
        // first group is read as an old file's final group.
        {"no version item", TaggedBytes().Int(101, 1).Begin().Int(214, 2).End().Begin().End(), 2,
         true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_loaded.clear();
        const WorkspaceLoadResult result = Load(WriteFile(c.bytes.Get()));
        EXPECT_EQ(result.arrangement, c.arrangement);
        EXPECT_EQ(result.hasArrangement, c.hasArrangement);
        EXPECT_EQ(m_loaded.size(), c.windows);
        EXPECT_TRUE(result.error.empty());
        if (c.windows) {
            EXPECT_EQ(m_loaded.back().kind, c.lastKind);
        }
    }
}

// Kind 7 has no window: its record's groups are passed over, however many,
// and the windows after it load; the file's last group stays the list's end.
TEST_F(WorkspaceFrame, RecordsNoWindowReadsArePassedOver) {
    struct Case {
        const char* name;
        TaggedBytes bytes;
        std::vector<int32_t> values;
        int32_t arrangement;
    };
    const Case cases[] = {
        {"two groups in the middle",
         TaggedBytes()
             .Int(100, 2000)
             .Int(101, 7)
             .Begin()
             .Int(1, 70)
             .Begin()
             .End()
             .End()
             .Begin()
             .Int(1, 71)
             .End()
             .Int(101, 1)
             .Begin()
             .Int(1, 11)
             .End()
             .Int(101, 7)
             .Begin()
             .End()
             .Int(101, 5)
             .Begin()
             .Int(1, 55)
             .End()
             .Begin()
             .End(),
         {11, 55},
         1},
        {"last in an old file",
         TaggedBytes()
             .Int(100, 1000)
             .Int(101, 1)
             .Begin()
             .Int(1, 11)
             .End()
             .Int(101, 7)
             .Begin()
             .Int(1, 72)
             .End()
             .Begin()
             .Int(214, 2)
             .End(),
         {11},
         2},
        {"a group end where a record should be",
         TaggedBytes().Int(100, 2000).Int(101, 7).End().Begin().End(),
         {},
         1},
        {"cut off inside the record",
         TaggedBytes().Int(100, 2000).Int(101, 7).Begin().Int(1, 3),
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(c.bytes.Get()), CTaggedFile::kModeRead));
        std::vector<int32_t> values;
        const WorkspaceLoadResult result =
            ReadWorkspaceFrame(file, [&](int32_t kind, CTaggedFile& in) {
                if (kind == 7) return false;
                in.BeginGroup();
                while (const CTaggedItem* item = in.ReadItem()) values.push_back(item->GetInt());
                in.EndGroup();
                return true;
            });
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(result.windowCount, static_cast<int>(c.values.size()));
        EXPECT_EQ(result.arrangement, c.arrangement);
        EXPECT_TRUE(result.error.empty());
    }
}

TEST_F(WorkspaceFrame, AnExceptionWhileLoadingIsReportedAsALoadError) {
    const std::string path =
        WriteFile(TaggedBytes().Int(100, 2000).Int(101, 1).Int(101, 5).Begin().End().Get());
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    const WorkspaceLoadResult result =
        ReadWorkspaceFrame(file, [](int32_t kind, CTaggedFile&) -> bool {
            if (kind == 5) throw platform::FileError("Cannot read \"w.pmw\": disk gone");
            return true;
        });
    // The window that threw was made: it stays, and counts.
    EXPECT_EQ(result.windowCount, 2);
    EXPECT_EQ(result.error, "Load Error: Cannot read \"w.pmw\": disk gone");
}

}  // namespace
