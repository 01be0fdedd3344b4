#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/help_dialog.h"

// The base of every study's property dialog: the help-button dialog with the
// scale checks and Remove, plus the input the study reads, exchanged as the
// entry of its owner's input list that the source combo 1066 shows (and,
// for a study with two inputs, the second combo 1067). The combos are
// filled from the source names the owner passes; an entry of -1 (the input
// is not in the list) shows no selection and comes back -1 unless the user
// picks one.
class CStudyDialog : public CHelpDialog {
public:
    explicit CStudyDialog(const dialogs::DialogDecl& decl);

    void SetSourceEntry(int32_t entry) { m_sourceEntry = entry; }
    int32_t GetSourceEntry() const { return m_sourceEntry; }
    void SetSecondSourceEntry(int32_t entry) { m_secondSourceEntry = entry; }
    int32_t GetSecondSourceEntry() const { return m_secondSourceEntry; }

protected:
    void DoDataExchange(dialogs::DataExchange& dx) override;
    void OnFillLists() override;

private:
    // 1067 is the second source only where it is declared as a list; most
    // dialogs use it for the length.
    bool HasSecondSource() const;

    int32_t m_sourceEntry = -1;
    int32_t m_secondSourceEntry = -1;
};

// A study dialog whose own values are the struct V.
template <class V>
class StudyDialog : public dialogs::BoundDialog<V, CStudyDialog> {
public:
    using dialogs::BoundDialog<V, CStudyDialog>::BoundDialog;
};
