#include "platform/ui/message_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/gdi/gui_application.h"

namespace platform::ui {
namespace {

// An idle handler that never says it is done must not hold the loop.
constexpr int32_t kMaxIdleCalls = 64;

}  // namespace

int32_t RunMessageLoop(const std::function<bool(int32_t count)>& onIdle) {
    EnsureGuiApplication();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    if (dispatcher != nullptr) {
        // The loop about to wait is the main one only at level 1; a modal
        // dialog's loop runs above it.
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&onIdle] {
            if (QThread::currentThread()->loopLevel() != 1) return;
            // Messages raised while a modal loop was up waited for the top;
            // their boxes run from a call of their own, not from this signal.
            if (DeferredMessageCount() > 0) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { ShowDeferredMessages(); },
                    Qt::QueuedConnection);
            }
            if (!onIdle) return;
            for (int32_t count = 0; count < kMaxIdleCalls && onIdle(count); ++count) {
            }
        });
    }
    const int result = QCoreApplication::exec();
    QObject::disconnect(idle);
    return result;
}

void QuitMessageLoop(int32_t code) {
    QCoreApplication::exit(code);
}

}  // namespace platform::ui
