#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/other/status_line.h"

// A window without a caption holding one line of progress, shown modeless
// (Create) while a task runs and closed by DestroyWindow or its end of life.
class CDlgStatusText final : public dialogs::Dialog, public StatusLine {
public:
    static constexpr int32_t IDD = 294;
    static constexpr int32_t kIdText = 1290;
    static const dialogs::DialogDecl& Declaration();

    CDlgStatusText();
    // Shows the text; before Create, the text it opens with.
    void SetText(const std::string& text) override;
    const std::string& GetText() const { return m_text; }

protected:
    void OnInitDone() override;

private:
    std::string m_text;
};
