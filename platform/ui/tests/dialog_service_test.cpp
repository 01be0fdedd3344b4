#include "platform/ui/dialog_service.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "platform/ui/gdi/gui_application.h"

namespace platform::ui {
namespace {

TEST(DialogServiceTest, HeadlessAnswersAtOnceWithoutShowingAnything) {
    EnsureGuiApplication();
    ASSERT_TRUE(IsHeadless());
    DialogService& service = GetDialogService();
    QDialog dialog;
    EXPECT_EQ(service.RunModal(dialog), kIdCancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(service.MessageBox(nullptr, "Sure?", "Plotmere", kMbYesNo | kMbIconQuestion), kIdYes);
    EXPECT_EQ(service.MessageBox(nullptr, "Sure?", "Plotmere", kMbYesNoCancel), kIdYes);
    EXPECT_EQ(service.MessageBox(nullptr, "Done", "Plotmere", kMbOkCancel), kIdOk);
    EXPECT_FALSE(service.ChooseColor(nullptr, 0x123456).has_value());
}

class CountingService final : public DialogService {
public:
    int32_t MessageBox(QWidget*, const std::string&, const std::string&, uint32_t) override {
        ++asked;
        return kIdNo;
    }
    int asked = 0;
};

TEST(DialogServiceTest, AnInstalledServiceAnswersUntilRemoved) {
    CountingService counting;
    SetDialogService(&counting);
    EXPECT_EQ(GetDialogService().MessageBox(nullptr, "?", "", kMbYesNo), kIdNo);
    SetDialogService(nullptr);
    EXPECT_EQ(GetDialogService().MessageBox(nullptr, "?", "", kMbYesNo), kIdYes);
    EXPECT_EQ(counting.asked, 1);
}

}  // namespace
}  // namespace platform::ui
