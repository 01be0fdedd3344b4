/*
 * Checks the frame that holds a workspace's windows: a version item 100, then for each window an
 * item 101 with its kind followed by the window's record, then a final group that can hold the
 * checksum item 215. ReadWorkspaceFrame walks this and hands each kind to a callback, which reads
 * the record from the same file. Trouble comes back in separate ways: the damaged flag for content
 * that doesn't fit, the file's own error state for a failed read, and the error text for an
 * exception. The tests build files with the real writer or by hand with TaggedBytes.
 */
#include "plotmere/core/stream/workspace_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/file_error.h"
#include "plotmere/core/stream/crc32.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"

namespace {

class WorkspaceFrame : public TaggedFileTest {
protected:
    // Loads the file, recording the kind, the file's version and the record's
    // item 1 of every window.
    WorkspaceLoadResult Load(const std::string& path) {
        CTaggedFile file;
        // EXPECT, because a googletest ASSERT returns without a value and can't be used in a
        // function that returns a result.
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        // The callback reads the window's group from begin to end, which leaves the file at the
        // next item of the frame. Returning true says that a window was made for this kind.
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

    // The defaulted comparison lets a test check all loaded windows, in order, with one EXPECT_EQ.
    struct Loaded {
        int32_t kind;
        int32_t version;
        int32_t value;
        bool operator==(const Loaded&) const = default;
    };
    std::vector<Loaded> m_loaded;
};

TEST_F(WorkspaceFrame, AnEmptyWorkspaceIsTheVersionItemAndTheChecksumGroup) {
    const std::string path = PathOf("empty.pmw");
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
    // Even with no windows the writer adds the final group, so a reader can tell a finished file
    // from one that was cut off.
    WriteWorkspaceFrame(file, {});
    file.Close();
    // The checksum is the CRC-32 of the ten bytes before its item.
    EXPECT_EQ(ReadFile(path),
              (std::vector<uint8_t>{0x02, 0x64, 0x00, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00, 0xFE,
                                    0x02, 0xD7, 0x00, 0x00, 0x00, 0x18, 0xF0, 0xD7, 0xA8, 0xFF}));

    const WorkspaceLoadResult result = Load(path);
    EXPECT_EQ(result.windowCount, 0);
    EXPECT_EQ(result.version, 2000);
    // The arrangement is read from an old file's final group; a version 2000 file has none there.
    EXPECT_FALSE(result.hasArrangement);
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(result.damaged);
}

TEST_F(WorkspaceFrame, WindowsAreWrittenInOrderAndLoadedWithTheFilesVersion) {
    const std::string path = PathOf("two.pmw");
    auto record = [](int32_t value) {
        // The record writer opens and closes its own group; the frame adds the kind item before
        // it. The value is captured by copy because the lambda outlives the call to record.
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
    // The version in each entry is what the file reported inside the callback, so the version item
    // must have taken effect before the first window is read.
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
    // An empty workspace still gets the call, since replacing the current windows with none is a
    // valid load. Without the version item neither callback runs, even though a window and its
    // group follow.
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
                // Reads the record to its end, so the group can be closed and the frame goes on
                // behind it.
                while (in.ReadItem() != nullptr) {
                }
                in.EndGroup();
                return true;
            },
            [&calls] { calls.push_back("before"); });
        // Comparing the whole list checks the order and also that the call before the windows
        // comes once, not once per window.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(result.hasVersion, !c.calls.empty());
    }
}

TEST_F(WorkspaceFrame, OldFilesCarryTheArrangementInTheFinalGroup) {
    struct Case {
        const char* name;
        TaggedBytes bytes;
        int32_t arrangement;
        bool hasArrangement;
        size_t windows;
        int32_t lastKind;
    };
    // A group with no item 101 before it is the final one. In the first case 101 with 9 claims the
    // first group as a window of kind 9, and the second group gives arrangement 2 through item
    // 214. Without item 214 an old file still reports an arrangement, the default 1. Other items
    // there, such as 213, are passed over.
    const Case cases[] = {
        {"old with tiling",
         TaggedBytes().Int(100, 1000).Int(101, 9).Begin().Int(1, 3).End().Begin().Int(214, 2).End(),
         2, true, 1, 9},
        {"old without tiling", TaggedBytes().Int(100, 1000).Begin().End(), 1, true, 0, 0},
        // Without the version item the file is version 0: no window, and its
        // first group is read as an old file's final group.
        {"no version item", TaggedBytes().Int(101, 1).Begin().Int(214, 2).End().Begin().End(), 2,
         true, 0, 0},
        {"old with other items in the final group",
         TaggedBytes().Int(100, 900).Begin().Int(213, 5).Int(214, 2).End(), 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list lives through all cases of the test, so it is emptied before each
        // load.
        m_loaded.clear();
        const WorkspaceLoadResult result = Load(WriteFile(c.bytes.Get()));
        EXPECT_EQ(result.arrangement, c.arrangement);
        EXPECT_EQ(result.hasArrangement, c.hasArrangement);
        EXPECT_EQ(m_loaded.size(), c.windows);
        EXPECT_TRUE(result.error.empty());
        EXPECT_FALSE(result.damaged);
        // back() on an empty vector is undefined, so the kind is checked only when a window is
        // expected.
        if (c.windows) {
            EXPECT_EQ(m_loaded.back().kind, c.lastKind);
        }
    }
}

// What the reader can't place ends the load as damage, keeping the windows
// read before it; a file without a checksum (an older version's) is taken on
// its structure. Kind 7 has no window.
TEST_F(WorkspaceFrame, WhatTheReaderCantPlaceIsDamage) {
    const TaggedBytes window = TaggedBytes().Int(101, 1).Begin().Int(1, 11).End();
    const TaggedBytes head = TaggedBytes().Int(100, 2000).Append(window);
    // Opens the final group first, because the checksum covers the bytes up to its own item, the
    // group's opening byte included. The change is XORed in: 0 keeps the right checksum and 0x100
    // flips one bit of it. The cast keeps the bits, as the item holds a signed integer.
    auto withChecksum = [](TaggedBytes bytes, uint32_t change) {
        bytes.Begin();
        const uint32_t crc = Crc32(bytes.Get()) ^ change;
        return bytes.Int(215, static_cast<int32_t>(crc)).End();
    };
    // The two flags are kept apart: damaged means the items could be read but don't fit the frame,
    // readError that the file ended before the frame did.
    struct Case {
        const char* name;
        TaggedBytes bytes;
        bool damaged;
        bool readError;
    };
    // Each case extends a copy of head, so window 1 with value 11 comes before whatever goes
    // wrong. The last two cases just stop, between items or in the middle of one, and are read
    // errors rather than damage.
    const Case cases[] = {
        {"whole, no checksum", TaggedBytes(head).Begin().End(), false, false},
        {"whole, checksum", withChecksum(head, 0), false, false},
        {"checksum off by one bit", withChecksum(head, 0x100), true, false},
        {"an item in the window list", TaggedBytes(head).String(102, "x").Begin().End(), true,
         false},
        {"a window of no kind made",
         TaggedBytes(head).Int(101, 7).Begin().End().Append(window).Begin().End(), true, false},
        {"a group end where the final group should begin", TaggedBytes(head).End().Begin().End(),
         true, false},
        {"an item in a new file's final group", TaggedBytes(head).Begin().Int(214, 2).End(), true,
         false},
        {"a group in the final group", TaggedBytes(head).Begin().Begin().End().End(), true, false},
        {"bytes after the final group", TaggedBytes(head).Begin().End().Append(window), true,
         false},
        {"no final group", TaggedBytes(head), false, true},
        {"cut off inside the final group", TaggedBytes(head).Begin().Raw({2, 215}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_loaded.clear();
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(c.bytes.Get()), CTaggedFile::kModeRead));
        const WorkspaceLoadResult result =
            ReadWorkspaceFrame(file, [this](int32_t kind, CTaggedFile& in) {
                // Refuses the kind without touching its group. The reader stops there, so the good
                // window placed after it isn't loaded.
                if (kind == 7) return false;
                in.BeginGroup();
                while (const CTaggedItem* item = in.ReadItem()) {
                    m_loaded.push_back({kind, in.GetVersion(), item->GetInt()});
                }
                in.EndGroup();
                return true;
            });
        EXPECT_EQ(result.damaged, c.damaged);
        EXPECT_EQ(file.HasError(), c.readError);
        // The same single window in each case shows both halves of the rule: what came before the
        // trouble is kept, and windows after it, such as those following kind 7 or the final
        // group, are not read.
        EXPECT_EQ(m_loaded, (std::vector<Loaded>{{1, 2000, 11}}));
        // Neither damage nor a failed read sets the error text.
        EXPECT_TRUE(result.error.empty());
    }
}

// An item between windows that the reader doesn't know is a newer writer's
// when the checksum vouches for the file, and is passed over; the windows
// after it load either way, and without that voucher the load is damaged.
TEST_F(WorkspaceFrame, AnUnknownItemBetweenWindowsIsPassedOverInAnIntactFile) {
    const TaggedBytes first = TaggedBytes().Int(100, 2000).Int(101, 1).Begin().Int(1, 11).End();
    const TaggedBytes unknown = TaggedBytes().String(150, "newer").Double(151, 2.5);
    // The body ends with the final group just opened, which is the point up to which the checksum
    // counts. Closing it at once, as the last case does, gives the same file without a checksum.
    const TaggedBytes body =
        TaggedBytes(first).Append(unknown).Int(101, 5).Begin().Int(1, 55).End().Begin();
    const uint32_t crc = Crc32(body.Get());
    const std::vector<uint8_t> sealed =
        TaggedBytes(body).Int(215, static_cast<int32_t>(crc)).End().Get();
    // A letter of the unknown string: the file still reads, only its checksum tells.
    std::vector<uint8_t> changed = sealed;
    changed[first.Get().size() + 6] ^= 0x01;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"intact", sealed, false},
        {"one bit of the unknown item changed", changed, true},
        {"no checksum", TaggedBytes(body).End().Get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_loaded.clear();
        const WorkspaceLoadResult result = Load(WriteFile(c.bytes));
        EXPECT_EQ(result.damaged, c.damaged);
        // The count is the same in all three cases: damage here is a verdict on the file and
        // doesn't hold back the second window.
        EXPECT_EQ(result.windowCount, 2);
        EXPECT_EQ(m_loaded, (std::vector<Loaded>{{1, 2000, 11}, {5, 2000, 55}}));
        EXPECT_TRUE(result.error.empty());
    }
}

// No single changed bit of a written frame goes unnoticed: each one either
// fails a read or is damage.
TEST_F(WorkspaceFrame, EveryFlippedBitOfAWrittenFrameIsNoticed) {
    auto record = [](int32_t value) {
        return [value](CTaggedFile& out) {
            out.BeginGroup();
            out.WriteInt(1, value);
            out.WriteString(102, "IBM");
            out.EndGroup();
        };
    };
    const WorkspaceWindowWriter windows[] = {{1, record(11)}, {9, record(99)}};
    const std::string path = PathOf("good.pmw");
    CTaggedFile writer;
    ASSERT_TRUE(writer.Open(path, CTaggedFile::kModeWrite));
    WriteWorkspaceFrame(writer, windows);
    writer.Close();
    const std::vector<uint8_t> good = ReadFile(path);
    // Goes through the file bit by bit: bit 13, for example, is bit 5 of byte 1, with the mask
    // 0x20.
    for (size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<uint8_t> bytes = good;
        bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
        // The callback looks at no item, so a changed value inside a record has to be noticed by
        // the frame and not by the window's own code.
        const WorkspaceLoadResult result = ReadWorkspaceFrame(file, [](int32_t, CTaggedFile& in) {
            in.BeginGroup();
            in.EndGroup();
            return true;
        });
        // Any of the three signs will do, since it depends on the place of the bit which one
        // appears: a flip in the leading version item can leave the file without a version.
        EXPECT_TRUE(!result.hasVersion || result.damaged || file.HasError()) << "bit " << bit;
    }
}

TEST_F(WorkspaceFrame, AnExceptionWhileLoadingIsReportedAsALoadError) {
    // Kind 1 has no group in this file and its callback reads nothing, so the next item the frame
    // meets is the 101 of kind 5, whose callback throws.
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
    // The exception must not leave ReadWorkspaceFrame; its message comes back behind a fixed
    // prefix.
    EXPECT_EQ(result.error, "Load Error: Cannot read \"w.pmw\": disk gone");
}

}  // namespace
