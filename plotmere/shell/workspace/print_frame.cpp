/*
 * Attaches a workspace manager once the base class has handled creation, and releases it before
 * the base class handles destruction.
 */
#include "plotmere/shell/workspace/print_frame.h"

#include <utility>

CPrintFrame::CPrintFrame(WorkspaceContext context) : m_workspace(std::move(context)) {}

CPrintFrame::~CPrintFrame() {
    // Called here while OnDestroy still reaches this class and m_workspace is alive.
    DestroyWindow();
}

void CPrintFrame::OnCreate() {
    MdiFrame::OnCreate();
    m_workspace.Attach(*this);
}

void CPrintFrame::OnDestroy() {
    m_workspace.Release();
    MdiFrame::OnDestroy();
}
