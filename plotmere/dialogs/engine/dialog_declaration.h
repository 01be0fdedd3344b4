#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dialogs {

enum class ControlKind {
    kStatic,
    kButton,  // push button; with a partner it is the "Edit..." of a sample
    kEdit,    // text, integer or double by its number kind
    kSpin,    // up-down arrows beside its partner edit
    kCheck,
    kRadio,       // one button of the radio group named by its partner
    kDropList,    // combo whose selected index is exchanged
    kDropDown,    // combo whose text is exchanged
    kListBox,     // selected index
    kColorCombo,  // named colours, exchanges a COLORREF
    kPenStyleCombo,
    kMarkerCombo,
    kFillStyleCombo,
    kColorListBox,
    kLineSample,
    kSlopeLineSample,
    kBoxSample,
    kPicture,     // owner-drawn, takes no input
    kCustom,      // a window of a registered class (custom_controls.h), such as the edit grid
    kTree,        // items under items; the selected item's text
    kCheckList,   // a one-column list view with a check box a row, its header the label
    kToolbar,     // a row of image buttons, each a command with its tip
    kDragList,    // a list box whose rows the user reorders by dragging
    kIcon,        // one of the window system's icons (kIcon... ids)
    kScriptEdit,  // the script text control (script_edit.h), its text exchanged
    kListView,    // rows of cells under the declared column headers (items)
    kMenuBar,     // the dialog's menu bar, filled by the dialog (SetMenu)
};

// The window system's icons (IDI_...), for kIcon controls.
inline constexpr int32_t kIconHand = 32513;
inline constexpr int32_t kIconQuestion = 32514;
inline constexpr int32_t kIconExclamation = 32515;
inline constexpr int32_t kIconAsterisk = 32516;

enum class NumberKind { kText, kInt, kDouble };

// Where a list's items come from when the dialog opens.
enum class ListFill {
    kDeclared,              // the declaration's items
    kIntervals,             // the interval choices the feed offers
    kIntervalsWithDefault,  // "*" (the chart's own interval), then the intervals
    kDailyAndLonger,        // "Daily", "Weekly", "Monthly", "Quarterly"
};

enum class BaseKind {
    kPlain,  // the platform dialog
    kHelp,   // the help-button dialog base
};

// Inclusive bounds.
struct Range {
    double min = 0;
    double max = 0;
};

struct ControlDecl {
    int32_t id = 0;
    ControlKind kind = ControlKind::kStatic;
    // The control's own text (buttons, checks, statics) or the label beside it.
    std::string label;
    // Caption of the group box the control sits in; empty for none.
    std::string group;
    // Fixed list contents, in index order.
    std::vector<std::string> items;
    NumberKind number = NumberKind::kText;
    // Checked on OK, apart from the spin's arrows.
    std::optional<Range> check;
    // A spin's arrow range.
    std::optional<Range> spin;
    // A spin's buddy edit, an "Edit..." button's sample, a radio's first button.
    int32_t partner = 0;
    // Longest text an edit takes; 0 for no limit.
    int32_t textLimit = 0;
    // An edit that shows a mark for each character typed, not the text.
    bool password = false;
    // An edit of several lines (a script's text), in a fixed-pitch font.
    bool multiLine = false;
    // Colour combos: offer "Transparent".
    bool allowNone = false;
    ListFill fill = ListFill::kDeclared;
    // The id of the static that shows `label`, for a dialog that addresses it;
    // 0 when the label has none. Showing, hiding, enabling or disabling a
    // control does the same to its label.
    int32_t labelId = 0;
    // The control this one sits beside, on its row; 0 for a row of its own.
    int32_t beside = 0;
    // Text after the control (and anything beside it): "rows.".
    std::string suffix;
    // The control's group box stands to the right of the previous group's
    // rather than below it.
    bool groupBeside = false;
    // Custom controls: the window class that makes them, and their size in
    // pixels. Other controls take a size as the least they get (0: as the
    // toolkit sizes them), for lists whose lines are long.
    std::string windowClass;
    int32_t width = 0;
    int32_t height = 0;
    // Check lists: the column's title.
    std::string header;
    // Icons: the icon's id; toolbars: the bitmap resource of their images
    // (16 pixels square, masked by 0xFF00FF).
    int32_t resource = 0;
    // Toolbars: the buttons' commands, one image each in order; a button's
    // tip is the string resource of its command.
    std::vector<int32_t> commands;
    // Statics: shows a value the dialog sets (empty at first), with the label
    // beside it as an edit has.
    bool showsValue = false;
    // Push buttons: sits at the foot with OK and Cancel (a "Save" that ends
    // the dialog in their place). OK, Cancel, Help and Remove always do.
    bool footer = false;
};

// The static a control's label is shown in when the label has an id.
ControlDecl LabelDeclOf(const ControlDecl& control);

// Enables or shows the targets while the source's value (check state, radio
// index, list index) is one of `when`.
struct ControlRule {
    enum class Effect { kEnable, kShow };
    Effect effect = Effect::kEnable;
    int32_t source = 0;
    std::vector<int32_t> when;
    std::vector<int32_t> targets;
};

struct DialogDecl {
    int32_t templateId = 0;
    std::string caption;
    BaseKind base = BaseKind::kPlain;
    std::vector<ControlDecl> controls;
    std::vector<ControlRule> rules;
    // A window without a title bar (a modeless progress line).
    bool withoutCaption = false;
    // Losing the activation ends the dialog as Cancel (a pop-up entry that
    // goes when the user clicks elsewhere).
    bool cancelOnDeactivate = false;

    // Null when the dialog declares no such control.
    const ControlDecl* Find(int32_t id) const;
    // The buttons of a radio group in declared order, its first button first.
    std::vector<int32_t> RadioGroup(int32_t first) const;
};

// Every dialog of the program that is declared as data.
const std::vector<const DialogDecl*>& DeclaredDialogs();

}  // namespace dialogs
