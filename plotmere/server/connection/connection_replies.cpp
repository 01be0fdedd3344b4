/*
 * Turns replies read from the server into state changes, handler calls and posted events.
 * ReadReplies hands each reply to Dispatch on the receiver thread, and Dispatch picks a path by
 * body kind first and by code second. The text handlers check the whole body before they store it
 * under the mutex that guards it, and they post their events after that mutex is released.
 * Finished answers go through CompleteRequest, which settles the count SendQueuedLines raised and
 * so tells the watchdog that the server is still answering.
 */
#include <array>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/connection/server_connection.h"

namespace {

// The logon reply's fields (counted from 1) that this side reads.
constexpr size_t kLatestVersionField = 9;
constexpr size_t kOldestVersionField = 10;
constexpr size_t kUpgradeAddressField = 11;
constexpr size_t kStatusTextField = 12;

// Numbers start at 1, so 0 must not be passed. A number past the end gives an empty view, which
// lets a short logon reply be read as if its last fields were blank.
std::string_view Field(const std::vector<std::string_view>& fields, size_t number) {
    return number <= fields.size() ? fields[number - 1] : std::string_view();
}

// Each mark of four characters becomes one line feed, so the result never outgrows the reserved
// size. For "a<NL>b" the mark is found at 1: "a" and a line feed are appended, five characters are
// removed, and the next pass finds no mark and appends "b".
std::string WithLineBreaks(std::string_view text) {
    constexpr std::string_view kMark = "<NL>";
    std::string result;
    result.reserve(text.size());
    for (;;) {
        const size_t mark = text.find(kMark);
        result += text.substr(0, mark);
        if (mark == std::string_view::npos) return result;
        result += '\n';
        text.remove_prefix(mark + kMark.size());
    }
}

bool IsDataText(std::string_view code) {
    return code == "XGS" || code == "XQD";
}

}  // namespace

void CServerConnection::Dispatch(const Reply& reply) {
    const std::string& code = reply.code;
    if (reply.kind == BodyKind::kBlock) {
        if (!reply.hasBlock) return;
        if (ServerDataHandler* handler = m_dataHandler.load())
            handler->OnDataBlock(code, reply.block);
        // An answer may span several blocks; only the block that ends it completes the request.
        if (reply.block.EndsAnswer()) CompleteRequest();
        return;
    }
    // The two logout codes come before the test of the body kind, so they act even without a text
    // body. The codes below them need one.
    if (code == "FLOU") {
        ForceLogout();
    } else if (code == "FEX") {
        ForcedExit();
    } else if (reply.kind != BodyKind::kText) {
        return;
    } else if (code == "LRE") {
        OnLogonReply(reply.text);
    } else if (code == "XZD") {
        OnMarketNumbers(reply.text);
    } else if (code == "XBD") {
        OnServerMessage(reply.text);
    } else if (code == "XSTAT") {
        OnStatus(reply.text);
    } else {
        OnListLike(reply);
    }
    // This comes after the handler, so the part that did arrive has been used. It also means the
    // notice replaces a status text that the same reply has just set.
    if (reply.cut) {
        ReportServerError("The server's " + code + " reply was longer than " +
                          std::to_string(code == "LRE" ? kLogonReplyMax : kTextBodyMax) +
                          " characters; the rest was dropped.");
    }
}

void CServerConnection::OnLogonReply(std::string_view text) {
    // The first character alone decides; an empty reply counts as a refusal.
    const bool accepted = !text.empty() && text.front() == '1';
    const std::vector<std::string_view> fields = SplitFields(text, ',');
    if (accepted) {
        // The texts are in place before anyone can see the logon, so a status
        // read right after IsLoggedOn() is the server's.
        std::lock_guard lock(m_textMutex);
        // A reply without this field clears the address, while the status text below is replaced
        // only if its field was sent.
        m_upgradeAddress = Field(fields, kUpgradeAddressField);
        if (fields.size() >= kStatusTextField) m_statusText = Field(fields, kStatusTextField);
        m_displayTexts.fill(kWebAddress);
    }
    {
        std::lock_guard lock(m_stateMutex);
        // The connection it came on may have been lost meanwhile.
        if ((m_flags.load() & kConnected) == 0) return;
        // Clearing kLogonSent allows another logon line on this connection, and clearing kRefused
        // drops the verdict of an earlier try. A refusal leaves kConnected set, so ConnectForLogon
        // can try again without dialling.
        m_flags &= static_cast<uint8_t>(~(kLogonSent | kRefused));
        m_flags |= accepted ? kLoggedOn : kRefused;
    }
    // Any answer completes the logon line, a refusal too.
    if (!accepted) {
        CompleteRequest();
        PostEvent(kConnectionRefused, 0);
        return;
    }
    const ProgramVersion latest = ProgramVersion::Parse(Field(fields, kLatestVersionField));
    const ProgramVersion oldest = ProgramVersion::Parse(Field(fields, kOldestVersionField));
    const int32_t standing = VersionStanding(GetProgramVersion(), latest, oldest);
    // The logon starts the count afresh instead of taking one off, so nothing counted earlier
    // remains.
    m_outstanding = 0;
    ++m_completed;
    PostEvent(kConnectionLoggedOn, standing);
    if (ServerDataHandler* handler = m_dataHandler.load()) handler->OnLoggedOn();
    // Reading and clearing in one step gives the wish left by RunReconnectLoop to a single logon.
    // It is used up even when no list handler is set.
    const bool reloadAll = m_reloadLists.exchange(false);
    if (ServerListHandler* handler = m_listHandler.load()) handler->OnLoggedOn(reloadAll);
    // Data and list lines waited for the logon.
    Wake(&m_requestQueued);
}

void CServerConnection::OnMarketNumbers(std::string_view text) {
    const std::optional<BodyHead> head = ParseBodyHead(text);
    const std::vector<std::string_view> fields =
        head ? SplitFields(head->rest, ',') : std::vector<std::string_view>();
    std::array<int64_t, 7> numbers{};
    // Too few fields or one that isn't a whole number rejects the reply before anything is stored;
    // fields after the seventh are ignored. "1,2,3,6,4,5,9" gives 1, 2, 3 as the first group and
    // 4, 5, 9 as the second, and skips the 6.
    bool complete = fields.size() >= numbers.size();
    for (size_t i = 0; complete && i < numbers.size(); ++i)
        complete = ParseWholeNumber(fields[i], &numbers[i]);
    if (!complete) {
        ReportServerError("The server sent malformed market numbers (XZD).");
        return;
    }
    std::vector<platform::ui::WindowHandle> watchers;
    {
        std::lock_guard lock(m_numbersMutex);
        // The fourth number (the total) is not kept.
        m_numbers.first = {numbers[0], numbers[1], numbers[2]};
        m_numbers.second = {numbers[4], numbers[5], numbers[6]};
        // The copy lets the messages be posted without holding the lock.
        watchers = m_watchers;
    }
    for (const platform::ui::WindowHandle window : watchers)
        platform::ui::PostMessage(window, kWmServerNumbers, 1, 0);
}

void CServerConnection::OnServerMessage(std::string_view text) {
    const std::optional<BodyHead> head = ParseBodyHead(text);
    if (!head) {
        ReportServerError("The server sent a malformed message (XBD).");
        return;
    }
    {
        std::lock_guard lock(m_textMutex);
        // One message is added per call under the lock, so the size can't jump past the limit and
        // a test for equality is enough. The oldest message makes room.
        if (m_serverMessages.size() == kServerMessagesMax) m_serverMessages.pop_front();
        m_serverMessages.push_back(WithLineBreaks(head->rest));
    }
    PostEvent(kConnectionServerMessage, 0);
}

void CServerConnection::OnStatus(std::string_view text) {
    const std::optional<BodyHead> head = ParseBodyHead(text);
    if (!head) {
        ReportServerError("The server sent a malformed status (XSTAT).");
        return;
    }
    SetStatusText(std::string(head->rest));
}

void CServerConnection::OnListLike(const Reply& reply) {
    // XRND's items end with a line feed, the others' with a comma.
    const std::optional<ListBody> body =
        ParseListBody(reply.text, reply.code == "XRND" ? '\n' : ',');
    if (!body) {
        ReportServerError("The server sent a malformed " + reply.code + " reply.");
        return;
    }
    // With no handler set the reply is dropped, but the request is still completed below.
    if (IsDataText(reply.code)) {
        if (ServerDataHandler* handler = m_dataHandler.load())
            handler->OnDataText(reply.code, *body);
    } else if (ServerListHandler* handler = m_listHandler.load()) {
        handler->OnListText(reply.code, *body);
    }
    // Symbol information comes in one part, whatever its flag says.
    if (body->IsFinal() || reply.code == "XGS") CompleteRequest();
}

void CServerConnection::ReportServerError(std::string text) {
    {
        std::lock_guard lock(m_textMutex);
        // The text is copied here before the next line moves it away; the order can't be swapped.
        m_statusText = text;
        m_serverError = std::move(text);
    }
    PostEvent(kConnectionServerError, 0);
}

// The two counters answer different questions for CheckReplies: whether anything is still open,
// and whether anything was finished since its last look.
void CServerConnection::CompleteRequest() {
    DecrementOutstanding();
    ++m_completed;
}

void CServerConnection::DecrementOutstanding() {
    int32_t outstanding = m_outstanding.load();
    // The sender raises this count while the receiver lowers it. A failed exchange reloads the
    // current value and tries again, and a count already at 0 stays there instead of going
    // negative.
    while (outstanding > 0 && !m_outstanding.compare_exchange_weak(outstanding, outstanding - 1)) {
    }
}
