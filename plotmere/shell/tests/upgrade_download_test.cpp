/*
 * Runs the upgrade download dialog against a one-shot HTTP server on a loopback port, with no real
 * network and no real window. Three parties meet here: the server's thread sends a canned answer,
 * the dialog's worker thread downloads it and posts messages, and the test thread delivers those
 * posts from inside the modal script. The dialog's texts change only when the test pumps the
 * queue, so every wait for a text or for the dialog's end must pump. Each wait has a ten second
 * deadline, so a lost message ends in a failed check and not in a hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/read_until.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/ui/message_queue.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/tests/shell_test_support.h"
#include "plotmere/shell/upgrade/upgrade_address.h"
#include "plotmere/shell/upgrade/upgrade_download_dlg.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One HTTP answer of the test's making on a loopback port: the head and
// body bytes, then, unless told to hold the line open until released, the
// connection closes.
class CannedHttpServer {
public:
    // The listener is bound before the thread starts, so Url() gives the real port as soon as the
    // constructor returns and a client may connect before Serve() first calls Accept.
    CannedHttpServer(std::string answer, bool holdOpen)
        : m_answer(std::move(answer)), m_holdOpen(holdOpen) {
        // Port 0 lets the system pick a free port, so tests running side by side don't compete for
        // one.
        EXPECT_TRUE(m_listener.Listen("127.0.0.1", 0));
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag is raised before the join because it ends both the wait for a client and the wait
    // with the line held open; joining first would block for as long as the line is held.
    ~CannedHttpServer() {
        m_release = true;
        m_thread.join();
    }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + "/upgrade/Fetchwell";
    }
    void Release() { m_release = true; }
    // The request head as it came, once the answer went out.
    std::string Head() {
        std::lock_guard lock(m_mutex);
        return m_head;
    }

private:
    void Serve() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        platform::TcpSocket client;
        // Accept is tried again every 5 ms while no client has come. A server nobody connects to
        // gives up at the deadline, or at once when the destructor releases it.
        while (!client.IsValid() && Clock::now() < deadline && !m_release) {
            client = m_listener.Accept();
            if (!client.IsValid()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!client.IsValid()) return;
        std::string head;
        bool gone = false;
        // The empty line that ends an HTTP head stops the reading. A client that went away or the
        // deadline stops it too, and then whatever came so far is kept as the head.
        while (head.find("\r\n\r\n") == std::string::npos && !gone && Clock::now() < deadline)
            platform::ReadUntil(client, head, head.size() + 1, 100, &gone);
        {
            // Stored before the first byte of the answer goes out, so a test whose dialog has
            // received the answer finds the head already here.
            std::lock_guard lock(m_mutex);
            m_head = head;
        }
        client.WriteAll(m_answer.data(), m_answer.size(), 5000);
        while (m_holdOpen && !m_release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::string m_answer;
    bool m_holdOpen;
    // Set by the test's thread and polled by the server's without the mutex, hence atomic.
    std::atomic<bool> m_release{false};
    std::mutex m_mutex;
    std::string m_head;
    platform::TcpListener m_listener;
    std::thread m_thread;
};

// The length promised is separate from the body, so an answer can break off early: 600 bytes sent
// under a promise of 10000 look like a dropped connection.
std::string Answer(const std::string& body, size_t contentLength) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(contentLength) + "\r\n\r\n" + body;
}

class UpgradeDownloadTest : public ShellTest {
protected:
    std::string Target() const { return UserData() + "/Fetchwell"; }

    // Runs the dialog; `turn` plays the user with the dialog open, after
    // which posted messages are delivered until the dialog ends.
    int32_t Run(const std::string& address,
                std::function<void(dialogs::FakeControls&, CUpgradeDownloadDlg&)> turn = {}) {
        // Does nothing when the folder is already there, so one test can call Run several times,
        // as the failure cases do.
        fs::create_directories(UserData());
        CUpgradeDownloadDlg dialog(address, Target());
        // Takes the place of really starting the downloaded file: the path is noted and success
        // reported, since the canned bodies are no program.
        dialog.startUpgrader = [this](const std::string& path) {
            started.push_back(path);
            return true;
        };
        // Holds `turn`, `address` and `dialog` by reference, so it is good for this call only; the
        // next Run sets its own script before its dialog opens.
        modal.script = [&](dialogs::FakeControls& c) {
            ASSERT_EQ(c.Decl().templateId, CUpgradeDownloadDlg::IDD);
            EXPECT_EQ(c.GetText(CUpgradeDownloadDlg::kIdAddress), address);
            if (turn) turn(c, dialog);
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (!dialog.IsEnded() && Clock::now() < deadline) {
                if (platform::ui::PumpPostedMessages() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // Noted after every pass, including the one that ends the dialog, so the last
                // entry is the final count. One pass may deliver several posts, so counts in
                // between can be skipped or repeated.
                bytesShown.push_back(c.GetText(CUpgradeDownloadDlg::kIdBytes));
            }
        };
        // Posts left by earlier tests go first, so what is queued later is
        // this dialog's.
        platform::ui::PumpPostedMessages();
        const int32_t result = dialog.DoModal();
        // Taken while the dialog still exists; LeftNoFile() needs the name after the dialog is
        // gone and so speaks of the latest run.
        partial = dialog.PartialPath();
        return result;
    }
    bool LeftNoFile() const { return !fs::exists(Target()) && !fs::exists(partial); }

    std::vector<std::string> started;
    std::vector<std::string> bytesShown;
    std::string partial;
};

TEST_F(UpgradeDownloadTest, AWholeFileIsKeptStartedAndShownAsItCame) {
    const std::string body(2000, 'x');
    CannedHttpServer server(Answer(body, body.size()), false);
    std::string shownBeforePumping;
    size_t posted = 0;
    const int32_t result = Run(server.Url(), [&](dialogs::FakeControls& c, CUpgradeDownloadDlg&) {
        // The worker can't touch the dialog: until posts are delivered the
        // count stays as it opened, however far the download is.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // Waits without pumping, so the worker can go as far as it likes while nothing reaches the
        // dialog.
        while (!fs::exists(Target()) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Gives a post made just after the file appears time to join the queue before the count is
        // taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shownBeforePumping = c.GetText(CUpgradeDownloadDlg::kIdBytes);
        // Counts this dialog's posts alone because Run emptied the queue before opening it.
        posted = platform::ui::PostedMessageCount();
    });
    EXPECT_EQ(result, dialogs::kIdOk);
    EXPECT_TRUE(server.Head().starts_with("GET /upgrade/Fetchwell HTTP/1.1\r\n"));
    EXPECT_NE(server.Head().find("User-Agent: QPMUpgrade\r\n"), std::string::npos);
    EXPECT_EQ(shownBeforePumping, "0");
    EXPECT_EQ(started, std::vector<std::string>{Target()});
    std::ifstream file(Target(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), body);
    EXPECT_FALSE(fs::exists(partial));
    // Progress in steps of 512 bytes (512, 1024, 1536, 2000), then the end.
    EXPECT_EQ(posted, 5u);
    ASSERT_FALSE(bytesShown.empty());
    EXPECT_EQ(bytesShown.back(), "2000");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(UpgradeDownloadTest, FailuresSayWhyLeaveNoFileAndRunNothing) {
    // With an `answer` the address comes from the server started for the case; without one,
    // `address` is used as it stands.
    struct Case {
        std::string name;
        std::string answer;  // empty: no server at all
        std::string address;
        const char* message;
    };
    // The body is complete, three bytes as promised, so it is the status that makes this case fail
    // and the message is the one for a file that can't be opened, not for an incomplete one.
    const std::string head404 = "HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nno\n";
    std::vector<Case> cases = {
        {"no address", "", "", CUpgradeDownloadDlg::kTextCannotOpen},
        {"plain http elsewhere", "", "http://192.0.2.1/upgrade/Fetchwell",
         CUpgradeDownloadDlg::kTextCannotOpen},
        {"not found", head404, "", CUpgradeDownloadDlg::kTextCannotOpen},
        {"dropped", Answer(std::string(600, 'x'), 10000), "", CUpgradeDownloadDlg::kTextIncomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded messages and starts belong to the fixture and outlive a pass, so each case
        // begins with both empty.
        dialogs.messages.clear();
        started.clear();
        // Made anew for each case and destroyed at the end of the pass, which joins its thread
        // before the next case runs.
        std::unique_ptr<CannedHttpServer> server;
        std::string address = c.address;
        if (!c.answer.empty()) {
            server = std::make_unique<CannedHttpServer>(c.answer, false);
            address = server->Url();
        }
        EXPECT_EQ(Run(address), dialogs::kIdCancel);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(LeftNoFile());
    }
}

TEST_F(UpgradeDownloadTest, NoServerListeningIsNoConnection) {
    // Listening and then closing yields a port that was free a moment ago and now has nobody
    // behind it. The address is built before Close(), while the listener still has its port.
    platform::TcpListener closed;
    ASSERT_TRUE(closed.Listen("127.0.0.1", 0));
    const std::string address =
        "http://127.0.0.1:" + std::to_string(closed.Port()) + "/upgrade/Fetchwell";
    closed.Close();
    EXPECT_EQ(Run(address), dialogs::kIdCancel);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{CUpgradeDownloadDlg::kTextNoSession});
    EXPECT_TRUE(LeftNoFile());
}

TEST_F(UpgradeDownloadTest, CancelStopsTheWorkerThenLeavesNoFile) {
    // Part of the file, then the server holds the line.
    CannedHttpServer server(Answer(std::string(1500, 'x'), 100000), true);
    // Run's own loop starts only after this returns, so the posts are pumped here. The count must
    // reach 1500, which lies between the 512-byte steps 1024 and 1536: bytes short of a full step
    // are shown too while the line is held.
    const int32_t result = Run(server.Url(), [](dialogs::FakeControls& c, CUpgradeDownloadDlg&) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (c.GetText(CUpgradeDownloadDlg::kIdBytes) != "1500" && Clock::now() < deadline) {
            platform::ui::PumpPostedMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(c.GetText(CUpgradeDownloadDlg::kIdBytes), "1500");
        c.Click(dialogs::kIdCancel);
    });
    // Comes after Run has returned, so the cancel had to end the worker while the server was still
    // holding the line, with 98500 promised bytes never sent.
    server.Release();
    EXPECT_EQ(result, dialogs::kIdCancel);
    EXPECT_TRUE(LeftNoFile());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(UpgradeDownloadTest, TheOwnServersUpgraderRunsAndLeavesItsNote) {
    ownserver::ServerConfig config;
    config.latestVersion = "9.1.0";
    server_test::ServerRunner server(config);
    fs::create_directories(UserData());
    // Built here and not through Run, which would replace `startUpgrader`; this way the downloaded
    // file is really started.
    CUpgradeDownloadDlg dialog(server.Server().UpgradeUrl(), Target());
    modal.script = [&](dialogs::FakeControls&) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!dialog.IsEnded() && Clock::now() < deadline) {
            if (platform::ui::PumpPostedMessages() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    ASSERT_EQ(dialog.DoModal(), dialogs::kIdOk);
    const fs::path note = fs::path(UserData()) / "Upgrade.txt";
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The note is the started program's work, so it may appear after the dialog has closed with
    // OK.
    while (!fs::exists(note) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(note);
    std::string line;
    std::getline(file, line);
    EXPECT_TRUE(line.starts_with("Upgrade to PlotmereRT 9.1.0 requested on ")) << line;
}

TEST(UpgradeAddressTest, HttpsAnywhereHttpOnlyOnThisComputer) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // For plain http the whole host decides. Text before an @ is user information, so a loopback
    // host after it passes, while a loopback address standing before the @, or as the start of a
    // longer name, doesn't. The scheme is matched in any case, https still needs a host, and a
    // space is refused.
    const Case cases[] = {
        {"https://upgrades.example.com/Fetchwell", true},
        {"HTTPS://upgrades.example.com:8443/a?b", true},
        {"http://127.0.0.1:3991/upgrade/Fetchwell", true},
        {"http://localhost/Fetchwell", true},
        {"http://[::1]:3991/Fetchwell", true},
        {"http://user@127.0.0.1/Fetchwell", true},
        {"http://upgrades.example.com/Fetchwell", false},
        {"http://127.0.0.1.example.com/Fetchwell", false},
        {"http://127.0.0.1@evil.example.com/Fetchwell", false},
        {"ftp://127.0.0.1/Fetchwell", false},
        {"file:///tmp/Fetchwell", false},
        {"https://", false},
        {"", false},
        {"https://a.example.com/x y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptedUpgradeAddress(c.address), c.accepted) << c.address;
}

}  // namespace
}  // namespace shell_test
