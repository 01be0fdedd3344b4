#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// The widget tests press keys and click, which makes Qt create its input
// devices; Qt's clean-up at exit destroys those before an application object
// kept in a static, and crashes. So each test program's application is made
// before the first test and destroyed after the last, while Qt is still whole.
class GuiEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[13] = "pm_gui_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
