#include "platform/ui/deferred_messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/ui/dialog_service.h"

namespace platform::ui {
namespace {

struct Message {
    std::string group;  // empty: joins nothing
    std::vector<std::string> items;
    ComposeMessage compose;  // none: the one item is the text
    std::string caption;
    uint32_t style = kMbOk;

    std::string Text() const { return compose ? compose(items) : items.front(); }
    bool Joins(const std::string& other) const { return !group.empty() && group == other; }
    // True when the item was not named yet.
    bool Add(std::string item) {
        if (std::find(items.begin(), items.end(), item) != items.end()) return false;
        items.push_back(std::move(item));
        return true;
    }
};

struct DeferredQueue {
    std::mutex mutex;
    std::deque<Message> waiting;
    // The message whose box is up, while it is, and the service showing it.
    std::optional<Message> showing;
    DialogService* showingService = nullptr;
    std::atomic<bool> wakePending{false};
};

DeferredQueue& Queue() {
    static DeferredQueue queue;
    return queue;
}

bool OnInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

// Above the program's own loop a modal loop runs: a box, a dialog, a menu.
bool InsideModalLoop() {
    return QThread::currentThread()->loopLevel() > 1;
}

void RunOnInterfaceThread(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

// One queued call covers every message raised before it runs. Without the
// application object nothing is queued: a pump shows the messages.
void Wake() {
    if (QCoreApplication::instance() == nullptr || Queue().wakePending.exchange(true)) return;
    RunOnInterfaceThread([] {
        Queue().wakePending = false;
        ShowDeferredMessages();
    });
}

// The box is up: its text is made again with the new item, on the thread
// that owns it. Revising waits for nobody, so it may happen where the item
// was raised, under whatever lock the raiser holds; it goes to the service
// that shows the box.
void ReviseShowingBox() {
    if (!OnInterfaceThread()) {
        RunOnInterfaceThread(ReviseShowingBox);
        return;
    }
    std::optional<std::string> text;
    DialogService* service = nullptr;
    {
        DeferredQueue& queue = Queue();
        std::lock_guard lock(queue.mutex);
        if (queue.showing) text = queue.showing->Text();
        service = queue.showingService;
    }
    if (text && service != nullptr) service->ReviseMessageText(*text);
}

void Raise(Message message, const std::string& item) {
    DeferredQueue& queue = Queue();
    bool revise = false;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.showing && queue.showing->Joins(message.group)) {
            revise = queue.showing->Add(item);
        } else {
            auto joined = std::find_if(queue.waiting.begin(), queue.waiting.end(),
                                       [&](const Message& m) { return m.Joins(message.group); });
            if (joined != queue.waiting.end()) {
                joined->Add(item);
            } else {
                message.items.push_back(item);
                queue.waiting.push_back(std::move(message));
            }
        }
    }
    if (revise) ReviseShowingBox();
    Wake();
}

// The next message, now the one the service shows; none while one is up
// already.
std::optional<Message> TakeNext(DialogService& service) {
    DeferredQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    if (queue.showing || queue.waiting.empty()) return std::nullopt;
    queue.showing = std::move(queue.waiting.front());
    queue.showingService = &service;
    queue.waiting.pop_front();
    return queue.showing;
}

void EndShowing() {
    DeferredQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.showing.reset();
    queue.showingService = nullptr;
}

}  // namespace

void TellUserLater(std::string text, std::string caption, uint32_t style) {
    Raise({{}, {}, {}, std::move(caption), style}, text);
}

void TellUserLaterJoined(const std::string& group, std::string item, ComposeMessage compose,
                         std::string caption, uint32_t style) {
    Raise({group, {}, std::move(compose), std::move(caption), style}, item);
}

size_t ShowDeferredMessages() {
    if (InsideModalLoop() || DeferredMessageCount() == 0) return 0;
    DialogService& service = GetDialogService();
    size_t shown = 0;
    while (const std::optional<Message> next = TakeNext(service)) {
        service.MessageBox(nullptr, next->Text(), next->caption, next->style);
        EndShowing();
        ++shown;
    }
    return shown;
}

size_t DeferredMessageCount() {
    DeferredQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return queue.waiting.size();
}

}  // namespace platform::ui
