#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/dialog.h"

// The program's question with a check box that stops it being asked again:
// "&Yes", "&No" and, when asked for, "&Cancel". DoModal returns 6 (Yes),
// 7 (No) or 2 (Cancel, Esc, the window closed); the check state is read on
// every ending.
class CDlgAskAgain final : public dialogs::Dialog {
public:
    static constexpr int32_t IDD = 215;
    // The same question without Cancel.
    static constexpr int32_t kIddWithoutCancel = 284;
    static constexpr int32_t kIdQuestion = 1153;
    static constexpr int32_t kIdDontAsk = 1154;
    static constexpr int32_t kIdIcon = 1155;
    static constexpr int32_t kIdYes = 6;
    static constexpr int32_t kIdNo = 7;
    static const dialogs::DialogDecl& Declaration(bool withCancel);

    explicit CDlgAskAgain(bool withCancel);

    void SetQuestion(std::string question) { m_question = std::move(question); }
    // 1 when the user ticked the box (whatever button ended the dialog).
    int32_t GetDontAsk() const { return m_dontAsk; }

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnCancel() override;

private:
    void End(int32_t result);

    std::string m_question;
    int32_t m_dontAsk = 0;
};

// Asks the question with the check box (and Cancel when asked for): 6 Yes,
// 7 No or 2 Cancel, and whether the box was ticked.
int32_t AskAgain(const std::string& question, bool withCancel, bool& dontAskAgain);
