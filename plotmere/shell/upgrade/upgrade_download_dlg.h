#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "plotmere/dialogs/engine/dialog.h"

// The upgrade download (template 228): fetches the upgrader from the address
// the server sent with the logon into the target path on a worker thread,
// shows the address (1180) and the bytes received (1181), and once the file
// is whole starts it and ends with 1. A failure says why and ends with 2;
// Cancel ends with 2 and leaves no file.
//
// The worker touches the dialog only through kWmUpgradeDownload posted to
// the dialog's message window (wParam kFinished ... kIncomplete, lParam the
// bytes for kProgress) and reads only the cancel counter. The file is
// written under a temporary name and takes the target's name only when it
// is complete (status 200, no error, as many bytes as Content-Length said),
// so a partial upgrader never runs. The address must pass
// IsAcceptedUpgradeAddress.
class CUpgradeDownloadDlg final : public dialogs::Dialog {
public:
    static constexpr int32_t IDD = 228;
    static constexpr int32_t kIdAddress = 1180;
    static constexpr int32_t kIdBytes = 1181;
    static constexpr const char* kAgent = "QPMUpgrade";
    static constexpr size_t kChunkBytes = 512;
    // wParam of kWmUpgradeDownload.
    static constexpr uint32_t kFinished = 1;
    static constexpr uint32_t kNoSession = 2;
    static constexpr uint32_t kCannotOpen = 3;
    static constexpr uint32_t kCannotWrite = 4;
    static constexpr uint32_t kProgress = 5;
    static constexpr uint32_t kIncomplete = 6;
    static constexpr const char* kTextNoSession =
        "An internet connection could not be established.\nPlease connect and try again.";
    static constexpr const char* kTextCannotOpen =
        "The upgrade file does not exist.\nPlease contact technical support.";
    static constexpr const char* kTextCannotWrite = "Disk error.\nCould not write file.";
    static constexpr const char* kTextIncomplete =
        "The upgrade file was not downloaded completely.\nPlease try again.";
    static constexpr const char* kTextCannotStart =
        "The upgrade program could not be started.\nPlease contact technical support.";
    static const dialogs::DialogDecl& Declaration();

    CUpgradeDownloadDlg(std::string address, std::string target);
    // Cancels a download still running and waits for its worker.
    ~CUpgradeDownloadDlg() override;

    // Starts the downloaded upgrader; replaceable for tests. True when it
    // started.
    std::function<bool(const std::string& path)> startUpgrader;

    // The worker's messages, as the message window passes them on.
    void OnDownloadMessage(uint32_t code, int64_t bytes);
    // The temporary name the file is written under.
    std::string PartialPath() const;

protected:
    void OnInitDone() override;
    void OnCancel() override;

private:
    class MessageWindow;

    void Work(uint32_t window);
    void StopWorker();
    void Fail(const char* text);

    std::string m_address;
    std::string m_target;
    std::unique_ptr<MessageWindow> m_window;
    std::thread m_worker;
    std::atomic<int32_t> m_cancel{0};
};

// Runs the download dialog; its result (1: the upgrader started).
int32_t RunUpgradeDownload(const std::string& address, const std::string& target);
