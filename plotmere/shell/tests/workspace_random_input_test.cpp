#include <random>

#include "plotmere/shell/tests/workspace_test_support.h"

namespace shell_test {
namespace {

// Whatever a workspace file holds, loading it ends: with the windows it could
// read, a clear message or none, and no crash or leak (the sanitizers watch).
TEST_F(WorkspaceTest, RandomBytesLoadWithoutHarm) {
    manager->NewChart();
    manager->NewQuoteSheet();
    manager->NewLevel2();
    const std::string good = PathOf("Good.pmw");
    ASSERT_TRUE(manager->Save(good, false));
    const std::vector<uint8_t> original = ReadBytes(good);
    const std::string path = PathOf("Random.pmw");

    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            // The real file with a few bytes changed and its end cut anywhere.
            bytes = original;
            for (int i = 0; i < 1 + round % 5; ++i) {
                bytes[static_cast<size_t>(random()) % bytes.size()] =
                    static_cast<uint8_t>(byte(random));
            }
            bytes.resize(static_cast<size_t>(random()) % (bytes.size() + 1));
        } else {
            bytes.resize(static_cast<size_t>(random()) % 200);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
        }
        WriteBytes(path, bytes);
        const size_t before = manager->ChildrenBackToFront().size();
        const CWorkspaceManager::LoadResult result = manager->Load(path, true, false);
        // Bytes that don't start as a workspace leave the windows alone.
        EXPECT_EQ(manager->ChildrenBackToFront().size(),
                  result.opened ? static_cast<size_t>(result.windows) : before);
        if (!result.Succeeded()) {
            EXPECT_TRUE(manager->GetPath().empty());
        }
    }
}

}  // namespace
}  // namespace shell_test
