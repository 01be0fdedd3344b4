/*
 * Downloads a file on a worker thread while a dialog shows the progress, then starts it.
 * OnInitDone creates the message window and then the worker; the worker's posts arrive there on
 * the interface thread and go to OnDownloadMessage, which updates the count or ends the dialog.
 * Finishing, failing, cancelling and destruction all pass through StopWorker, which raises the
 * shared cancel counter and joins the thread.
 */
#include "plotmere/shell/upgrade/upgrade_download_dlg.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/process/detached_launch.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/net/http_fetch.h"
#include "platform/ui/window/window.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/shell/app/user_folders.h"
#include "plotmere/shell/upgrade/upgrade_address.h"

namespace fs = std::filesystem;
using platform::ui::FetchOutcome;

// A hidden window that hands the worker's posts to the dialog on the
// interface thread; posts for it after it went are dropped.
class CUpgradeDownloadDlg::MessageWindow final : public platform::ui::Window {
public:
    explicit MessageWindow(CUpgradeDownloadDlg& dialog) : m_dialog(dialog) {}
    ~MessageWindow() override { DestroyWindow(); }

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override {
        if (message != kWmUpgradeDownload)
            return Window::WindowProc(message, wParam, lParam);
        m_dialog.OnDownloadMessage(static_cast<uint32_t>(wParam), lParam);
        return 0;
    }

private:
    CUpgradeDownloadDlg& m_dialog;
};

const dialogs::DialogDecl& CUpgradeDownloadDlg::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Downloading Upgrade",
        dialogs::BaseKind::kPlain,
        {WithSize(ValueStatic(kIdAddress, "From:"), 320, 0),
         ValueStatic(kIdBytes, "Bytes received:"), Button(dialogs::kIdCancel, "Cancel")},
        {}};
    return decl;
}

CUpgradeDownloadDlg::CUpgradeDownloadDlg(std::string address, std::string target)
    : Dialog(Declaration()),
      startUpgrader(platform::LaunchDetached),
      m_address(std::move(address)),
      m_target(std::move(target)) {}

std::string CUpgradeDownloadDlg::PartialPath() const {
    return m_target + kPartialDownloadSuffix;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined before
// the members go.
CUpgradeDownloadDlg::~CUpgradeDownloadDlg() {
    StopWorker();
}

void CUpgradeDownloadDlg::OnInitDone() {
    Controls().SetText(kIdAddress, m_address);
    Controls().SetText(kIdBytes, "0");
    m_window = std::make_unique<MessageWindow>(*this);
    // The window must exist before the thread starts, because the worker gets its handle by value
    // and posts to it.
    m_window->Create(nullptr, {}, 0);
    m_worker = std::thread([this, window = m_window->GetHandle()] { Work(window); });
}

// On the worker thread: everything it tells goes by post.
void CUpgradeDownloadDlg::Work(uint32_t window) {
    auto post = [window](uint32_t code, int64_t bytes = 0) {
        platform::ui::PostMessage(window, kWmUpgradeDownload, code,
                                  static_cast<platform::ui::LPARAM>(bytes));
    };
    // A refused address is reported before any file is opened or any connection is tried.
    if (!IsAcceptedUpgradeAddress(m_address)) return post(kCannotOpen);
    const std::string partial = PartialPath();
    std::FILE* file = nullptr;
    bool writeFailed = false;
    int64_t total = 0;
    platform::ui::FetchCallbacks callbacks;
    // The file is opened only once a response arrives, so a failed connection leaves the file
    // pointer null and creates nothing on disk.
    callbacks.onResponse = [&](int64_t) {
        file = std::fopen(partial.c_str(), "wb");
        writeFailed = file == nullptr;
        return file != nullptr;
    };
    callbacks.onChunk = [&](const char* bytes, size_t size) {
        // A short write sets writeFailed, which later tells a disk error apart from a failed
        // transfer.
        if (std::fwrite(bytes, 1, size, file) != size) {
            writeFailed = true;
            return false;
        }
        total += static_cast<int64_t>(size);
        // Posts the running total, not the chunk's size, so the dialog can show the latest number
        // as it is.
        post(kProgress, total);
        return true;
    };
    callbacks.cancelled = [this] { return m_cancel.load() > 0; };
    const platform::ui::FetchResult result =
        platform::ui::FetchUrl(m_address, kAgent, kChunkBytes, callbacks);
    // Closing flushes what is still buffered, so a full disk may first show here. The result must
    // be known before the file takes its final name.
    if (file != nullptr && std::fclose(file) != 0) writeFailed = true;
    std::error_code ignored;
    if (result.outcome == FetchOutcome::kComplete && !writeFailed) {
        // A failed rename counts as a write error and falls through to the removal of the partial
        // file.
        fs::rename(partial, m_target, ignored);
        if (!ignored) {
            // The owner needs execute permission to start the file. An error here is ignored and
            // kFinished is still posted.
            fs::permissions(m_target, fs::perms::owner_all, fs::perm_options::replace, ignored);
            return post(kFinished);
        }
        writeFailed = true;
    }
    fs::remove(partial, ignored);
    // After a cancel nothing is posted, as the interface thread is already waiting in StopWorker
    // and needs no answer.
    if (m_cancel.load() > 0) return;
    if (writeFailed) return post(kCannotWrite);
    switch (result.outcome) {
        case FetchOutcome::kNoConnection:
            return post(kNoSession);
        case FetchOutcome::kNotFound:
            return post(kCannotOpen);
        default:
            return post(kIncomplete);
    }
}

void CUpgradeDownloadDlg::OnDownloadMessage(uint32_t code, int64_t bytes) {
    // Posts queued before the dialog ended can still arrive, and are ignored.
    if (IsEnded()) return;
    switch (code) {
        case kProgress:
            Controls().SetText(kIdBytes, std::to_string(bytes));
            return;
        case kFinished:
            // kFinished is the worker's last act, so this join is short.
            StopWorker();
            if (!startUpgrader || !startUpgrader(m_target)) return Fail(kTextCannotStart);
            EndDialog(dialogs::kIdOk);
            return;
        case kNoSession:
            return Fail(kTextNoSession);
        case kCannotOpen:
            return Fail(kTextCannotOpen);
        case kCannotWrite:
            return Fail(kTextCannotWrite);
        case kIncomplete:
            return Fail(kTextIncomplete);
        default:
            return;
    }
}

void CUpgradeDownloadDlg::Fail(const char* text) {
    StopWorker();
    MessageBox(text);
    EndDialog(dialogs::kIdCancel);
}

// The worker ends before the file goes, so nothing writes it afterwards.
void CUpgradeDownloadDlg::OnCancel() {
    StopWorker();
    std::error_code ignored;
    // Both names are removed because the worker may already have renamed the file while its
    // kFinished still waits in the queue.
    fs::remove(PartialPath(), ignored);
    fs::remove(m_target, ignored);
    EndDialog(dialogs::kIdCancel);
}

void CUpgradeDownloadDlg::StopWorker() {
    // Not joinable before the start or after a join, so a second call, such as the destructor's
    // after Fail, does nothing.
    if (!m_worker.joinable()) return;
    // Raised before the join; otherwise the interface would wait for the whole download.
    ++m_cancel;
    m_worker.join();
}

int32_t RunUpgradeDownload(const std::string& address, const std::string& target) {
    CUpgradeDownloadDlg dialog(address, target);
    return dialog.DoModal();
}
