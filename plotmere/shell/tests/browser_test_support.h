#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "plotmere/shell/browser/browser_view.h"

namespace shell_test {

// Runs the interface thread's loop until the browser's page is in; the test
// fails when it isn't within ten seconds.
inline void WaitForPage(CBrowserView& view) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (view.Browser().IsLoading() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_FALSE(view.Browser().IsLoading());
}

}  // namespace shell_test
