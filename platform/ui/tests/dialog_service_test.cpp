/*
 * Checks how a DialogService answers when nobody is there to ask: first the headless default, then
 * subclasses that are installed or called directly. The subclasses override single steps such as
 * RunFileDialog and LaunchUrl, so PromptFileName and OpenUrl still run their own logic and the
 * tests read what reached the step. GetDialogService hands out what SetDialogService was last
 * given, so a test that installs a local service passes nullptr before that local goes away.
 */
#include "platform/ui/dialog_service.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/ui/deferred_messages.h"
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
    // The answer follows from the button set: Yes or OK, even where Cancel is offered too. The
    // icon bit does not change it.
    EXPECT_EQ(service.MessageBox(nullptr, "Sure?", "Plotmere", kMbYesNo | kMbIconQuestion), kIdYes);
    EXPECT_EQ(service.MessageBox(nullptr, "Sure?", "Plotmere", kMbYesNoCancel), kIdYes);
    EXPECT_EQ(service.MessageBox(nullptr, "Done", "Plotmere", kMbOkCancel), kIdOk);
    // No colour comes back, not the initial one, so a caller can tell a cancelled choice from
    // picking the same colour again.
    EXPECT_FALSE(service.ChooseColor(nullptr, 0x123456).has_value());
}

// Answers No where the headless default says Yes, so the answer alone shows which service was
// asked.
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

// What the file dialog was asked.
class RecordingFileService final : public DialogService {
public:
    std::vector<FileDialogRequest> fileDialogs;

protected:
    // The request is copied as it arrives, after PromptFileName has filled in the folder, because
    // the reference belongs to the caller.
    int32_t RunFileDialog(QWidget*, FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        return kIdCancel;
    }
};

// A chooser given no folder starts in the user data folder, whoever asks;
// one given a folder keeps it.
TEST(DialogServiceTest, AFileDialogWithoutAFolderStartsInTheUserDataFolder) {
    const ScopedUserDataFolder userData("/data/QPM User Files");
    RecordingFileService service;
    FileDialogRequest plain;
    plain.path = "Sheet.qlo";
    FileDialogRequest placed;
    placed.initialFolder = "/data/imports";
    EXPECT_EQ(service.PromptFileName(nullptr, plain), kIdCancel);
    EXPECT_EQ(service.PromptFileName(nullptr, placed), kIdCancel);
    ASSERT_EQ(service.fileDialogs.size(), 2u);
    EXPECT_EQ(service.fileDialogs[0].initialFolder, "/data/QPM User Files");
    EXPECT_EQ(service.fileDialogs[0].path, "Sheet.qlo");
    EXPECT_EQ(service.fileDialogs[1].initialFolder, "/data/imports");
}

// A desktop without a web browser, and the messages shown.
class NoBrowserService final : public DialogService {
public:
    std::vector<std::string> messages;
    std::vector<std::string> launched;

    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        return kIdOk;
    }

protected:
    // False reports that nothing opened the address, which leads OpenUrl to prepare its message.
    bool LaunchUrl(const std::string& url) override {
        launched.push_back(url);
        return false;
    }
};

// Addresses open from network replies and automatic runs: the message waits
// until the caller has returned.
TEST(DialogServiceTest, AnAddressNoBrowserOpensIsToldByNameOnceTheCallerHasReturned) {
    NoBrowserService service;
    SetDialogService(&service);
    service.OpenUrl("http://example.test/help.htm");
    EXPECT_EQ(service.launched, std::vector<std::string>{"http://example.test/help.htm"});
    // Still empty: OpenUrl has only queued the text. ShowDeferredMessages then runs while this
    // service is installed, so the text arrives in its MessageBox.
    EXPECT_TRUE(service.messages.empty());
    ShowDeferredMessages();
    SetDialogService(nullptr);
    EXPECT_EQ(service.messages,
              std::vector<std::string>{"No web browser could open http://example.test/help.htm."});
}

}  // namespace
}  // namespace platform::ui
