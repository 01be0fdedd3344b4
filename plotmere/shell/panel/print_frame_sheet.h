#pragma once

#include <memory>

#include "plotmere/shell/panel/auto_run.h"
#include "plotmere/shell/workspace/print_frame.h"

// A chart printing run's sheet: a hidden print frame whose workspace's
// views are charted and printed. The frame is destroyed with the sheet.
class CPrintFrameSheet final : public AutoPrintSheet {
public:
    explicit CPrintFrameSheet(std::unique_ptr<CPrintFrame> frame) : m_frame(std::move(frame)) {}
    ~CPrintFrameSheet() override;

    void ApplySymbol() override;
    bool HasPendingWork() const override;
    platform::ui::Point PrepareForPrint() override;
    void Draw(platform::ui::DeviceContext& dc) override;

    CWorkspaceManager& Workspace() { return m_frame->Workspace(); }

private:
    std::unique_ptr<CPrintFrame> m_frame;
};
