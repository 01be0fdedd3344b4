/*
 * Gives dialogs shared handling of scale flags, source names and the Help and Remove commands. The
 * flag word is unpacked into ints that the data exchange binds to check boxes, and is packed again
 * from them afterwards.
 */
#include "plotmere/dialogs/engine/help_dialog.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/product_site.h"

CHelpDialog::CHelpDialog(const dialogs::DialogDecl& decl)
    : dialogs::Dialog(decl),
      m_scaleLeftId(dialogs::kIdScaleLeft),
      m_scaleRightId(dialogs::kIdScaleRight) {}

// Word 5 (1 + 4) sets right and third and clears left. Other bits are not kept: 13 comes back from
// GetDisplayFlags as 5.
void CHelpDialog::SetDisplayFlags(int32_t word) {
    m_scaleLeft = (word & kFlagLeft) != 0 ? 1 : 0;
    m_scaleRight = (word & kFlagRight) != 0 ? 1 : 0;
    m_thirdOption = (word & kFlagThird) != 0 ? 1 : 0;
}

int32_t CHelpDialog::GetDisplayFlags() const {
    return (m_scaleLeft != 0 ? kFlagLeft : 0) | (m_scaleRight != 0 ? kFlagRight : 0) |
           (m_thirdOption != 0 ? kFlagThird : 0);
}

void CHelpDialog::FillSourceCombo(int32_t id) {
    if (m_sourceNames == nullptr || !Controls().Has(id)) return;
    for (const std::string& name : *m_sourceNames) Controls().AddString(id, name);
}

// Stops at the first '(' and drops spaces, '%' and slashes, so "Line/Band Study (2)" gives the
// page "LineBandStudy.htm".
std::string CHelpDialog::HelpPageUrl(const std::string& caption) {
    std::string page;
    for (char c : caption) {
        if (c == '(') break;
        if (c == ' ' || c == '%' || c == '/' || c == '\\') continue;
        page += c;
    }
    return std::string(kProductSite) + "/Help/Dialogs/" + page + ".htm";
}

void CHelpDialog::DDXScaleChecks(dialogs::DataExchange& dx) {
    dx.Bind(m_scaleLeftId, m_scaleLeft);
    dx.Bind(m_scaleRightId, m_scaleRight);
    // Id 0 means there is no such box; the third flag then keeps the value SetDisplayFlags gave
    // it.
    if (m_thirdOptionId != 0) dx.Bind(m_thirdOptionId, m_thirdOption);
}

void CHelpDialog::DoDataExchange(dialogs::DataExchange& dx) {
    DDXScaleChecks(dx);
}

bool CHelpDialog::OnCommand(int32_t id) {
    if (id == dialogs::kIdRemove) {
        EndDialog(dialogs::kIdRemove);
        return true;
    }
    if (id != dialogs::kIdHelp) return false;
    OnHelp();
    return true;
}

void CHelpDialog::OnHelp() {
    // Without a template id no page opens, though OnCommand still reports the command as handled.
    if (Decl().templateId == 0) return;
    platform::ui::GetDialogService().OpenUrl(HelpPageUrl(Controls().GetCaption()));
}
