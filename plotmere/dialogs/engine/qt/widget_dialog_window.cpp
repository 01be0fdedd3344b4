/*
 * Builds a Qt dialog from a declaration of its controls and serves it to the dialog engine by
 * control id. The constructor creates and lays out the widgets, enters each in m_entries under its
 * id and connects its signals. User actions then travel through small forwarders to m_events, and
 * are dropped while no receiver is set. In the other direction the getters and setters look an id
 * up and act by widget type; an unknown id or an unsuitable control gives a neutral answer or no
 * effect. Setters avoid or block the signals that stand for user actions, so the program's own
 * changes are not reported back as the user's.
 */
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/qt_font.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources/image_list.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/dialogs/engine/custom_controls.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/owner_drawn_widgets.h"
#include "plotmere/dialogs/engine/qt/script_edit_widget.h"
#include "plotmere/dialogs/engine/spin_step.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;

constexpr int kTitleBarControlsWidth = 96;

// The length is passed along, so zero bytes inside the text do not end it. Each byte becomes one
// character.
QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of FromLatin1; characters outside Latin-1 do not survive the trip.
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// Build puts these buttons in the bottom row in the order of their declaration, whatever group
// they name.
bool IsFooterButton(const ControlDecl& control) {
    if (control.kind != ControlKind::kButton) return false;
    return control.footer || control.id == kIdOk || control.id == kIdCancel ||
           control.id == kIdHelp || control.id == kIdRemove;
}

// Controls whose declared label stands beside them rather than on them.
bool HasSeparateLabel(const ControlDecl& control) {
    // Checked before the kind, so a static text that shows a value has its label beside it while
    // the static itself starts empty.
    if (control.showsValue) return true;
    switch (control.kind) {
        case ControlKind::kEdit:
        case ControlKind::kDropList:
        case ControlKind::kDropDown:
        case ControlKind::kListBox:
        case ControlKind::kColorCombo:
        case ControlKind::kPenStyleCombo:
        case ControlKind::kMarkerCombo:
        case ControlKind::kFillStyleCombo:
        case ControlKind::kColorListBox:
        case ControlKind::kLineSample:
        case ControlKind::kCustom:
        case ControlKind::kTree:
        case ControlKind::kCheckList:
        case ControlKind::kToolbar:
        case ControlKind::kDragList:
        case ControlKind::kScriptEdit:
        case ControlKind::kListView:
            return true;
        default:
            return false;
    }
}

constexpr int32_t kToolImageSize = 16;
// Red and blue are equal here, so the value means the same colour in either byte order.
constexpr platform::ui::COLORREF kToolImageMask = 0xFF00FF;
constexpr int kIconSize = 32;
// Where InsertTreeItem stores an item's handle and GetTreeSelection reads it back.
constexpr int kTreeItemRole = Qt::UserRole;

QStyle::StandardPixmap StandardIcon(int32_t icon) {
    switch (icon) {
        case kIconHand:
            return QStyle::SP_MessageBoxCritical;
        case kIconQuestion:
            return QStyle::SP_MessageBoxQuestion;
        case kIconExclamation:
            return QStyle::SP_MessageBoxWarning;
        default:
            return QStyle::SP_MessageBoxInformation;
    }
}

// Called for the three style kinds only, so whatever is neither pen nor marker is the fill style.
std::unique_ptr<CStyleCombo> StyleModel(ControlKind kind) {
    if (kind == ControlKind::kPenStyleCombo) return std::make_unique<CPenStyleCombo>();
    if (kind == ControlKind::kMarkerCombo) return std::make_unique<CMarkerCombo>();
    return std::make_unique<CFillStyleCombo>();
}

// Tells of the keys pressed in a widget and lets the widget handle them too.
class KeyNotifier final : public QObject {
public:
    KeyNotifier(std::function<void(uint32_t)> onKey, QObject* parent)
        : QObject(parent), m_onKey(std::move(onKey)) {}

    // A filter runs before the widget sees the key, so a handler told of an arrow key still reads
    // the old selection. Keys without a virtual key code give 0 and are not reported.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const uint32_t key = platform::ui::VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
        if (key != 0) m_onKey(key);
        return false;
    }

private:
    std::function<void(uint32_t)> m_onKey;
};

// An edit of several lines that asks for room for a script's lines as they
// are usually written.
class TextLinesEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {72 * metrics.horizontalAdvance(QLatin1Char('x')), 24 * metrics.lineSpacing()};
    }
};

}  // namespace

// Escape and the close box end the dialog as the Cancel button does, so the
// dialog decides. A window without a title bar draws a frame of its own.
class WidgetDialogWindow::DialogWidget final : public QDialog {
public:
    std::function<void()> onReject;
    std::function<void()> onDeactivate;
    bool framed = false;

    // The base method is not called, so the window stays open until EndModal closes it.
    void reject() override {
        if (onReject) onReject();
    }

protected:
    bool event(QEvent* event) override {
        // The hook runs before Qt's own handling of the event.
        if (event->type() == QEvent::WindowDeactivate && onDeactivate) onDeactivate();
        return QDialog::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QDialog::paintEvent(event);
        if (!framed) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws a rectangle's right and bottom edges one pixel outside it, so
        // without the adjustment those two sides would fall off the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

WidgetDialogWindow::WidgetDialogWindow(const DialogDecl& decl) : m_decl(decl) {
    // Qt needs its application object before the first widget is made.
    platform::ui::EnsureGuiApplication();
    auto window = std::make_unique<DialogWidget>();
    // The hooks capture this object, so the window must not outlive it.
    window->onReject = [this] { Command(kIdCancel); };
    window->onDeactivate = [this] {
        if (m_events != nullptr) m_events->OnDeactivated();
    };
    if (decl.withoutCaption) {
        window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        window->framed = true;
    }
    m_window = std::move(window);
    m_window->setObjectName(QString::number(decl.templateId));
    // Runs last, as the controls are made as children of m_window.
    Build();
}

WidgetDialogWindow::~WidgetDialogWindow() {
    // The sites delete their own widgets, which the dialog would delete too.
    m_sites.clear();
}

// Works in two passes. The first notes which controls stand beside another, since a companion may
// be declared before or after its main control. The second places the menu bar, the footer buttons
// and the rows; companions are left to AddRow, which creates them with their main control.
void WidgetDialogWindow::Build() {
    for (const ControlDecl& control : m_decl.controls) {
        const bool besideSpin = control.kind == ControlKind::kSpin;
        const bool besideSample = control.kind == ControlKind::kButton && control.partner != 0;
        // An explicit beside wins over the partner that a spin or a sample's button names.
        if (control.beside != 0) {
            m_companionOf[control.id] = control.beside;
        } else if (besideSpin || besideSample) {
            m_companionOf[control.id] = control.partner;
        }
    }
    auto* outer = new QVBoxLayout(m_window.get());
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    QHBoxLayout* band = nullptr;  // group boxes side by side
    QGridLayout* grid = nullptr;
    const std::string* group = nullptr;
    int row = 0;
    for (const ControlDecl& control : m_decl.controls) {
        if (control.kind == ControlKind::kMenuBar) {
            outer->setMenuBar(Create(control, m_window.get()));
            continue;
        }
        if (IsFooterButton(control)) {
            footer->addWidget(Create(control, m_window.get()));
            continue;
        }
        const auto companion = m_companionOf.find(control.id);
        // Skipped because AddRow creates it beside its main control, which therefore needs a row
        // of its own. A companion whose main control is not declared gets an ordinary row instead.
        if (companion != m_companionOf.end() && m_decl.Find(companion->second) != nullptr) {
            continue;
        }
        // Only neighbours share a box: controls of groups A, A, B, A make three boxes. The grid is
        // tested first because group is still null at the first control.
        if (grid == nullptr || *group != control.group) {
            group = &control.group;
            // Made without a parent here, a group box is adopted when the band takes it in; the
            // band is already part of the window's layout by then.
            QWidget* box = control.group.empty() ? new QWidget(m_window.get())
                                                 : new QGroupBox(FromLatin1(control.group));
            grid = new QGridLayout(box);
            // Spare width goes to the controls, never to their labels.
            grid->setColumnStretch(1, 1);
            // groupBeside keeps the box in the current band, to the right of the one before;
            // otherwise a new band starts below.
            if (band == nullptr || !control.groupBeside) {
                band = new QHBoxLayout;
                outer->addLayout(band);
            }
            band->addWidget(box, 0, Qt::AlignTop);
            row = 0;
        }
        AddRow(*grid, row++, control, grid->parentWidget());
    }
    // Added last to stand at the bottom; the stretch put in first pushes the buttons to the right.
    outer->addLayout(footer);
}

// Returns null when there is no label or the widget carries its text itself; the callers then
// leave the label's place out.
QLabel* WidgetDialogWindow::CreateLabel(const ControlDecl& control, QWidget* widget,
                                        QWidget* parent) {
    if (!HasSeparateLabel(control) || control.label.empty()) return nullptr;
    auto* label = new QLabel(FromLatin1(control.label), parent);
    label->setBuddy(widget);
    // Kept with the control so that Enable and Show treat the label alike.
    m_entries[control.id].label = label;
    if (control.labelId != 0) {
        // A label with an id of its own is entered as a control too, so its text can be changed by
        // that id. The entry keeps a bare pointer to the declaration, and holding each one by
        // unique_ptr keeps its address fixed while the vector grows.
        m_labelDecls.push_back(std::make_unique<ControlDecl>(LabelDeclOf(control)));
        label->setObjectName(QString::number(control.labelId));
        m_entries[control.labelId] = {m_labelDecls.back().get(), label, nullptr};
    }
    return label;
}

// Column 0 holds the label, column 1 the control, and the columns from 2 on its companions and
// suffixes. An edit with a spin and a suffix becomes label, edit, arrows, suffix in columns 0 to
// 3.
void WidgetDialogWindow::AddRow(QGridLayout& grid, int row, const ControlDecl& control,
                                QWidget* parent) {
    QWidget* widget = Create(control, parent);
    if (control.kind == ControlKind::kToolbar) {
        // A heading over what follows: its label at the left, its buttons'
        // right edge on the right edge of its place.
        auto* band = new QHBoxLayout;
        if (QLabel* label = CreateLabel(control, widget, parent)) band->addWidget(label);
        band->addStretch();
        band->addWidget(widget);
        // A column span of -1 reaches to the grid's right edge.
        grid.addLayout(band, row, 0, 1, -1);
        return;
    }
    if (QLabel* label = CreateLabel(control, widget, parent)) grid.addWidget(label, row, 0);
    std::vector<QWidget*> after;
    for (const ControlDecl& other : m_decl.controls) {
        const auto it = m_companionOf.find(other.id);
        // Companions come in the order of their declaration, each with its own label before it and
        // its suffix after it. The main control's suffix follows them all.
        if (it == m_companionOf.end() || it->second != control.id) continue;
        QWidget* companion = Create(other, parent);
        if (QLabel* label = CreateLabel(other, companion, parent)) after.push_back(label);
        after.push_back(companion);
        if (!other.suffix.empty()) after.push_back(new QLabel(FromLatin1(other.suffix), parent));
    }
    if (!control.suffix.empty()) after.push_back(new QLabel(FromLatin1(control.suffix), parent));
    // A control alone on its row reaches as far right as the widest row.
    grid.addWidget(widget, row, 1, 1, after.empty() ? -1 : 1);
    int column = 2;
    for (QWidget* next : after) grid.addWidget(next, row, column++);
}

// Makes the widget for the control's kind, then does for every kind what they share: size, object
// name, entry and signals. The parent owns the widget.
QWidget* WidgetDialogWindow::Create(const ControlDecl& control, QWidget* parent) {
    QWidget* widget = nullptr;
    const QString label = FromLatin1(control.label);
    switch (control.kind) {
        case ControlKind::kStatic:
            widget = new QLabel(control.showsValue ? QString() : label, parent);
            break;
        case ControlKind::kButton:
            widget = new QPushButton(label, parent);
            // The default button is the one Enter presses.
            if (control.id == kIdOk) static_cast<QPushButton*>(widget)->setDefault(true);
            break;
        case ControlKind::kEdit: {
            if (control.multiLine) {
                auto* lines = new TextLinesEdit(parent);
                lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                lines->setLineWrapMode(QPlainTextEdit::NoWrap);
                widget = lines;
                break;
            }
            auto* edit = new QLineEdit(parent);
            // A limit of 0 leaves Qt's own maximum in force.
            if (control.textLimit > 0) edit->setMaxLength(control.textLimit);
            if (control.password) edit->setEchoMode(QLineEdit::Password);
            widget = edit;
            break;
        }
        case ControlKind::kSpin:
            widget = new SpinArrows(parent);
            break;
        case ControlKind::kCheck:
            widget = new QCheckBox(label, parent);
            break;
        case ControlKind::kRadio: {
            auto* radio = new QRadioButton(label, parent);
            // Qt would otherwise make all radio buttons under one parent exclusive, even when they
            // belong to different declared groups. ClickRadio does this by the declaration.
            radio->setAutoExclusive(false);
            widget = radio;
            break;
        }
        case ControlKind::kDropList:
        case ControlKind::kDropDown: {
            auto* combo = new QComboBox(parent);
            // Only a kDropDown takes typed text, and only it has the line edit that Connect looks
            // for.
            combo->setEditable(control.kind == ControlKind::kDropDown);
            widget = combo;
            break;
        }
        case ControlKind::kListBox:
            widget = new QListWidget(parent);
            break;
        case ControlKind::kColorCombo:
            widget = new ColorComboWidget(parent);
            break;
        case ControlKind::kPenStyleCombo:
        case ControlKind::kMarkerCombo:
        case ControlKind::kFillStyleCombo:
            widget = new StyleComboWidget(StyleModel(control.kind), parent);
            break;
        case ControlKind::kColorListBox:
            widget = new ColorListWidget(parent);
            break;
        case ControlKind::kLineSample:
        case ControlKind::kSlopeLineSample:
        case ControlKind::kBoxSample:
            widget = new SampleWidget(parent);
            break;
        case ControlKind::kPicture:
            widget = new PictureWidget(parent);
            break;
        case ControlKind::kCustom:
            widget = CreateCustom(control, parent);
            break;
        case ControlKind::kTree: {
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            widget = tree;
            break;
        }
        case ControlKind::kCheckList: {
            auto* list = new QTreeWidget(parent);
            list->setColumnCount(1);
            list->setHeaderLabels({FromLatin1(control.header)});
            list->setRootIsDecorated(false);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            widget = list;
            break;
        }
        case ControlKind::kToolbar:
            widget = CreateToolbar(control, parent);
            break;
        case ControlKind::kScriptEdit:
            widget = new ScriptEditWidget(parent);
            break;
        case ControlKind::kListView: {
            auto* list = new QTreeWidget(parent);
            QStringList headers;
            // For a list view the declared items are the column titles, not rows.
            for (const std::string& column : control.items) headers.append(FromLatin1(column));
            list->setColumnCount(static_cast<int>(headers.size()));
            list->setHeaderLabels(headers);
            list->setRootIsDecorated(false);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            // The user cannot start an edit by click or key; EditLabel opens the editor from the
            // program.
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The columns share the list's width alike.
            list->header()->setSectionResizeMode(QHeaderView::Stretch);
            widget = list;
            break;
        }
        case ControlKind::kMenuBar:
            widget = new QMenuBar(parent);
            break;
        case ControlKind::kDragList: {
            auto* list = new QListWidget(parent);
            list->setDragDropMode(QAbstractItemView::InternalMove);
            list->setDefaultDropAction(Qt::MoveAction);
            widget = list;
            break;
        }
        case ControlKind::kIcon: {
            auto* icon = new QLabel(parent);
            icon->setPixmap(parent->style()
                                ->standardIcon(StandardIcon(control.resource))
                                .pixmap(kIconSize, kIconSize));
            icon->setFixedSize(kIconSize, kIconSize);
            widget = icon;
            break;
        }
    }
    if (control.kind != ControlKind::kCustom) {
        // The declared size is a lower bound. A minimum the widget already has is not reduced: an
        // icon fixed at 32 but declared 20 wide stays at 32. Custom controls have had their fixed
        // size set in CreateCustom.
        widget->setMinimumSize(std::max(control.width, widget->minimumWidth()),
                               std::max(control.height, widget->minimumHeight()));
    }
    widget->setObjectName(QString::number(control.id));
    // The entry points into m_decl.controls, so that list must not change once the dialog is
    // built.
    m_entries[control.id].decl = &control;
    m_entries[control.id].widget = widget;
    Connect(control, widget);
    return widget;
}

QWidget* WidgetDialogWindow::CreateCustom(const ControlDecl& control, QWidget* parent) {
    // The control starts with the window's font, handed over as a logical font.
    std::unique_ptr<CustomControlSite> site =
        CustomControlSite::Make(control, platform::ui::LogFontFromFont(m_window->font()));
    QWidget* widget = site != nullptr ? platform::ui::EmbedWindow(*site, *parent) : nullptr;
    if (widget == nullptr) {
        // A class nobody registered: an empty place of the declared size.
        widget = new QWidget(parent);
    } else {
        // Tab reaches the control itself; the site takes no keys.
        widget->setFocusPolicy(Qt::NoFocus);
        platform::ui::WidgetOf(site->Control())->setFocusPolicy(Qt::StrongFocus);
        // Only an embedded control gets a site here, so GetCustomWindow answers null for an empty
        // place.
        m_sites[control.id] = std::move(site);
    }
    widget->setFixedSize(control.width, control.height);
    return widget;
}

// Picture i of the strip belongs to commands[i], and the string resource with the command's own id
// gives the tip.
QWidget* WidgetDialogWindow::CreateToolbar(const ControlDecl& control, QWidget* parent) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setIconSize(QSize(kToolImageSize, kToolImageSize));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const std::optional<platform::ui::Bitmap> strip =
        platform::ui::LoadBitmapResource(control.resource);
    // Without a strip the image list is empty, and the buttons fall back on text.
    const platform::ui::ImageList images =
        strip ? platform::ui::ImageList(*strip, kToolImageSize, kToolImageMask)
              : platform::ui::ImageList();
    for (size_t i = 0; i < control.commands.size(); ++i) {
        const int32_t command = control.commands[i];
        const platform::ui::Bitmap image = images.GetImage(static_cast<int32_t>(i));
        const QString tip = FromLatin1(platform::ui::LoadStringResource(command));
        QAction* action =
            image.IsNull()
                ? toolbar->addAction(tip.isEmpty() ? QString::number(command) : tip)
                : toolbar->addAction(QIcon(QPixmap::fromImage(platform::ui::ToQImage(image))), tip);
        action->setToolTip(tip);
        action->setData(command);
        QObject::connect(action, &QAction::triggered, toolbar,
                         [this, command] { Command(command); });
    }
    return toolbar;
}

// Ties the user's actions to Command, Changed and Key. Signals such as activated, clicked,
// textEdited and itemClicked come only from the user, so setters need no care with them.
// textChanged, itemChanged and currentItemChanged also fire when the program makes a change, which
// is why setters on those widgets use a QSignalBlocker.
void WidgetDialogWindow::Connect(const ControlDecl& control, QWidget* widget) {
    const int32_t id = control.id;
    // The script edit control raises its own notices (SetEvents).
    if (control.kind == ControlKind::kScriptEdit || control.kind == ControlKind::kMenuBar) return;
    // Comes on top of the connections below, which a list view shares with the other tree widgets.
    if (control.kind == ControlKind::kListView)
        ConnectLabelEdits(id, *static_cast<QTreeWidget*>(widget));
    if (auto* tree = dynamic_cast<QTreeWidget*>(widget)) {
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [this, id] { Command(id); });
        tree->installEventFilter(new KeyNotifier([this, id](uint32_t key) { Key(id, key); }, tree));
        // A tree reports each move of its current item, by mouse or by key. The flat lists report
        // clicks and changed items, so ticking a box with the mouse can report twice.
        if (control.kind == ControlKind::kTree) {
            QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                             [this, id] { Changed(id); });
        } else {
            QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this, id] { Changed(id); });
            QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this, id] { Changed(id); });
        }
        return;
    }
    if (control.kind == ControlKind::kDragList) {
        auto* list = static_cast<QListWidget*>(widget);
        // Besides this, a drag list gets the click, double-click and key connections of an
        // ordinary list further down.
        QObject::connect(list->model(), &QAbstractItemModel::rowsMoved, list,
                         [this, id] { Changed(id); });
    }
    // Tested before QComboBox, from which it derives, or the plain branch would take it and the
    // model would not learn of the choice.
    if (auto* color = dynamic_cast<ColorComboWidget*>(widget)) {
        QObject::connect(color, &QComboBox::activated, color, [this, color, id](int index) {
            // The model takes the choice first and the widget is matched to it, so the handler of
            // Changed finds both settled.
            color->Model().OnSelChange(index);
            color->Sync();
            Changed(id);
        });
    } else if (auto* radio = dynamic_cast<QRadioButton*>(widget)) {
        QObject::connect(radio, &QRadioButton::clicked, radio, [this, id] { ClickRadio(id); });
    } else if (auto* check = dynamic_cast<QCheckBox*>(widget)) {
        QObject::connect(check, &QCheckBox::clicked, check, [this, id] { Changed(id); });
    } else if (auto* sample = dynamic_cast<SampleWidget*>(widget)) {
        sample->onDoubleClick = [this, id] { Command(id); };
    } else if (auto* button = dynamic_cast<QPushButton*>(widget)) {
        QObject::connect(button, &QPushButton::clicked, button, [this, id] { Command(id); });
    } else if (auto* edit = dynamic_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id] { Changed(id); });
    } else if (auto* lines = dynamic_cast<QPlainTextEdit*>(widget)) {
        // Typed text only: SetText blocks the signal while it sets the text.
        QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [this, id] { Changed(id); });
    } else if (auto* combo = dynamic_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, combo, [this, id] { Changed(id); });
        // Picking an entry raises activated, while typing raises only textEdited on the inner line
        // edit, so an editable list needs both.
        if (combo->lineEdit() != nullptr) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                             [this, id] { Changed(id); });
        }
    } else if (auto* list = dynamic_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::itemClicked, list, [this, id] { Changed(id); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this, id] { Command(id); });
        list->installEventFilter(new KeyNotifier([this, id](uint32_t key) { Key(id, key); }, list));
    } else if (auto* spin = dynamic_cast<SpinArrows*>(widget)) {
        spin->onStep = [this, id](int step) { StepSpin(id, step); };
    }
}

// The way out for push buttons, double clicks, toolbar and menu commands, and for Escape, which
// arrives as kIdCancel.
void WidgetDialogWindow::Command(int32_t id) {
    if (m_events != nullptr) m_events->OnControlCommand(id);
}

void WidgetDialogWindow::Changed(int32_t id) {
    if (m_events != nullptr) m_events->OnControlChanged(id);
}

void WidgetDialogWindow::Key(int32_t id, uint32_t key) {
    if (m_events != nullptr) m_events->OnControlKey(id, key);
}

// Sets every member of the declared group anew. With Qt's exclusivity off, a click on the radio
// already chosen unchecks it, and this loop checks it again. SetCheck raises no clicked signal, so
// the loop does not call itself.
void WidgetDialogWindow::ClickRadio(int32_t id) {
    const Entry* entry = Find(id);
    if (entry == nullptr) return;
    for (int32_t member : m_decl.RadioGroup(entry->decl->partner)) {
        SetCheck(member, member == id ? 1 : 0);
    }
    Changed(id);
}

// The arrows' partner is the edit they step, and the change is reported under the edit's id, not
// the arrows'.
void WidgetDialogWindow::StepSpin(int32_t spinId, int step) {
    auto* spin = As<SpinArrows>(spinId);
    const Entry* spinEntry = Find(spinId);
    if (spin == nullptr || spinEntry == nullptr) return;
    const int32_t buddy = spinEntry->decl->partner;
    auto* edit = As<QLineEdit>(buddy);
    if (edit == nullptr) return;
    edit->setText(QString::number(SpinStep(Bytes(edit->text()), step, spin->Low(), spin->High())));
    // setText raises no textEdited, so the change has to be reported by hand.
    Changed(buddy);
}

const WidgetDialogWindow::Entry* WidgetDialogWindow::Find(int32_t id) const {
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Null both for an unknown id and for a widget of another type. Callers that treat a derived type
// differently must ask for it before its base.
template <class W>
W* WidgetDialogWindow::As(int32_t id) const {
    const Entry* entry = Find(id);
    return entry != nullptr ? dynamic_cast<W*>(entry->widget) : nullptr;
}

// True for label ids as well, since CreateLabel enters them beside the controls.
bool WidgetDialogWindow::Has(int32_t id) const {
    return Find(id) != nullptr;
}

std::string WidgetDialogWindow::GetCaption() const {
    return Bytes(m_window->windowTitle());
}

void WidgetDialogWindow::SetCaption(const std::string& caption) {
    m_window->setWindowTitle(FromLatin1(caption));
    // Wide enough that the title bar shows the whole caption beside its icon
    // and close button (the title font is often bold). A strut rather than a
    // minimum width of the window's own, which would keep the layout from
    // holding the window at least as large as its controls need.
    const int text = m_window->fontMetrics().horizontalAdvance(m_window->windowTitle());
    // A caption 200 pixels wide asks for 200 * 6 / 5 + 96 = 336. The cast holds because Build
    // gives the window a QVBoxLayout.
    static_cast<QBoxLayout*>(m_window->layout())->addStrut(text * 6 / 5 + kTitleBarControlsWidth);
}

// A script edit is answered by the QPlainTextEdit branch, and a drop-down gives its typed text or
// the chosen entry.
std::string WidgetDialogWindow::GetText(int32_t id) const {
    if (auto* edit = As<QLineEdit>(id)) return Bytes(edit->text());
    if (auto* lines = As<QPlainTextEdit>(id)) return Bytes(lines->toPlainText());
    if (auto* combo = As<QComboBox>(id)) return Bytes(combo->currentText());
    if (auto* label = As<QLabel>(id)) return Bytes(label->text());
    if (auto* button = As<QAbstractButton>(id)) return Bytes(button->text());
    return {};
}

void WidgetDialogWindow::SetText(int32_t id, const std::string& text) {
    // Tested before QPlainTextEdit, its base, because the script's own SetText also drops the
    // break line.
    if (auto* script = As<ScriptEditWidget>(id)) {
        // Mutes the widget's notices, not its document, so the colouring still follows the new
        // text.
        const QSignalBlocker quiet(script);
        script->SetText(text);
    } else if (auto* edit = As<QLineEdit>(id)) {
        edit->setText(FromLatin1(text));
    } else if (auto* lines = As<QPlainTextEdit>(id)) {
        const QSignalBlocker quiet(lines);
        lines->setPlainText(FromLatin1(text));
    } else if (auto* combo = As<QComboBox>(id)) {
        // A list without typing ignores this; its entry is chosen with SetCurSel.
        if (combo->isEditable()) combo->setEditText(FromLatin1(text));
    } else if (auto* label = As<QLabel>(id)) {
        label->setText(FromLatin1(text));
        // At once: a modeless progress line changes while its owner works.
        if (label->isVisible()) label->repaint();
    } else if (auto* button = As<QAbstractButton>(id)) {
        button->setText(FromLatin1(text));
    }
}

int32_t WidgetDialogWindow::GetCheck(int32_t id) const {
    auto* button = As<QAbstractButton>(id);
    // Push buttons are not checkable and read as 0.
    return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void WidgetDialogWindow::SetCheck(int32_t id, int32_t state) {
    auto* button = As<QAbstractButton>(id);
    // Any state but 0 checks the button. This raises no clicked signal, so the owner is not told.
    if (button != nullptr && button->isCheckable()) button->setChecked(state != 0);
}

// Check lists, list views and trees are all QTreeWidgets, so the declared kind has to tell them
// apart. The cast rests on Create making a QTreeWidget for both kinds accepted here.
QTreeWidget* WidgetDialogWindow::CheckListOf(int32_t id) const {
    const Entry* entry = Find(id);
    if (entry == nullptr) return nullptr;
    if (entry->decl->kind != ControlKind::kCheckList &&
        entry->decl->kind != ControlKind::kListView) {
        return nullptr;
    }
    return static_cast<QTreeWidget*>(entry->widget);
}

QTreeWidget* WidgetDialogWindow::TreeOf(int32_t id) const {
    const Entry* entry = Find(id);
    if (entry == nullptr || entry->decl->kind != ControlKind::kTree) return nullptr;
    return static_cast<QTreeWidget*>(entry->widget);
}

// Looks up with find rather than the index operator, so asking for an unknown handle adds nothing
// to the maps.
QTreeWidgetItem* WidgetDialogWindow::TreeItem(int32_t id, int32_t item) const {
    const auto tree = m_treeItems.find(id);
    if (tree == m_treeItems.end()) return nullptr;
    const auto it = tree->second.find(item);
    return it == tree->second.end() ? nullptr : it->second;
}

int32_t WidgetDialogWindow::GetCurSel(int32_t id) const {
    // With no current item the index comes out as -1, the same answer as for an empty choice
    // elsewhere.
    if (auto* list = CheckListOf(id)) return list->indexOfTopLevelItem(list->currentItem());
    // The colour model is the authority on its selection, so it is asked instead of the widget.
    if (auto* color = As<ColorComboWidget>(id)) return color->Model().GetCurSel();
    if (auto* combo = As<QComboBox>(id)) return combo->currentIndex();
    if (auto* list = As<QListWidget>(id)) return list->currentRow();
    return -1;
}

void WidgetDialogWindow::SetCurSel(int32_t id, int32_t index) {
    if (auto* list = CheckListOf(id)) {
        const QSignalBlocker quiet(list);
        // An index without a row yields a null item, which clears the current one.
        list->setCurrentItem(list->topLevelItem(index));
        return;
    }
    // Colours are chosen by value through SetColor, not by index.
    if (As<ColorComboWidget>(id) != nullptr) return;
    if (auto* combo = As<QComboBox>(id)) {
        // Any index out of range means no selection: with three entries, 3 and -5 both become -1.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = As<QListWidget>(id)) {
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    }
}

// A hierarchical tree is not counted and gives 0; only the flat lists, drop-downs and list boxes
// have a count.
int32_t WidgetDialogWindow::GetCount(int32_t id) const {
    if (auto* list = CheckListOf(id)) return list->topLevelItemCount();
    if (auto* combo = As<QComboBox>(id)) return combo->count();
    if (auto* list = As<QListWidget>(id)) return list->count();
    return 0;
}

void WidgetDialogWindow::ResetContent(int32_t id) {
    if (auto* tree = As<QTreeWidget>(id)) {
        const QSignalBlocker quiet(tree);
        tree->clear();
        // clear() has deleted the items, so the stored pointers must go too. The handle counter is
        // not set back, so an old handle does not come to name a new item.
        m_treeItems.erase(id);
    } else if (auto* colors = As<ColorListWidget>(id)) {
        colors->Model().RemoveAll();
        colors->Sync();
    } else if (auto* combo = As<QComboBox>(id)) {
        combo->clear();
    } else if (auto* list = As<QListWidget>(id)) {
        list->clear();
    }
}

void WidgetDialogWindow::AddString(int32_t id, const std::string& text) {
    // A negative index means the end of the list.
    InsertString(id, -1, text);
}

void WidgetDialogWindow::InsertString(int32_t id, int32_t index, const std::string& text) {
    // The rows of these widgets come from their models, so text put straight into the widget would
    // not match what is painted.
    if (As<OwnerDrawnCombo>(id) != nullptr || As<ColorListWidget>(id) != nullptr) return;
    if (auto* list = CheckListOf(id)) {
        const QSignalBlocker quiet(list);
        // An index out of range appends: with three rows, -1 and 7 both become 3.
        if (index < 0 || index > list->topLevelItemCount()) index = list->topLevelItemCount();
        auto* item = new QTreeWidgetItem(QStringList{FromLatin1(text)});
        if (Find(id)->decl->kind == ControlKind::kCheckList) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so the flag alone
            // would not show one.
            item->setCheckState(0, Qt::Unchecked);
        } else {
            // Needed for EditLabel to open an editor; the list's edit triggers still keep the user
            // from starting one.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        list->insertTopLevelItem(index, item);
    } else if (auto* combo = As<QComboBox>(id)) {
        if (index < 0 || index > combo->count()) index = combo->count();
        combo->insertItem(index, FromLatin1(text));
    } else if (auto* list = As<QListWidget>(id)) {
        if (index < 0 || index > list->count()) index = list->count();
        list->insertItem(index, FromLatin1(text));
    }
}

std::string WidgetDialogWindow::GetItemText(int32_t id, int32_t index) const {
    if (auto* list = CheckListOf(id)) {
        const QTreeWidgetItem* item = list->topLevelItem(index);
        return item != nullptr ? Bytes(item->text(0)) : std::string();
    }
    // These rows are drawn by a painter, so there is no item text to return.
    if (As<OwnerDrawnCombo>(id) != nullptr) return {};
    if (auto* combo = As<QComboBox>(id)) {
        return index >= 0 && index < combo->count() ? Bytes(combo->itemText(index)) : std::string();
    }
    if (auto* list = As<QListWidget>(id)) {
        const QListWidgetItem* item = index >= 0 ? list->item(index) : nullptr;
        return item != nullptr ? Bytes(item->text()) : std::string();
    }
    return {};
}

int32_t WidgetDialogWindow::GetItemCheck(int32_t id, int32_t index) const {
    const QTreeWidget* list = CheckListOf(id);
    const QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(index) : nullptr;
    // A missing row reads as unchecked, and so does a list view row, which is given no check
    // state.
    return item != nullptr && item->checkState(0) == Qt::Checked ? 1 : 0;
}

void WidgetDialogWindow::SetItemCheck(int32_t id, int32_t index, int32_t state) {
    QTreeWidget* list = CheckListOf(id);
    QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(index) : nullptr;
    if (item == nullptr) return;
    // Setting the state raises itemChanged, which Connect would report as the user's tick.
    const QSignalBlocker quiet(list);
    item->setCheckState(0, state != 0 ? Qt::Checked : Qt::Unchecked);
}

// A parent of 0 means the top level, and a result of 0 means nothing was inserted. An unknown
// parent is refused rather than replaced by the top level.
int32_t WidgetDialogWindow::InsertTreeItem(int32_t id, int32_t parent, const std::string& text) {
    QTreeWidget* tree = TreeOf(id);
    if (tree == nullptr) return 0;
    QTreeWidgetItem* under = parent != 0 ? TreeItem(id, parent) : nullptr;
    if (parent != 0 && under == nullptr) return 0;
    const QSignalBlocker quiet(tree);
    auto* item = new QTreeWidgetItem(QStringList{FromLatin1(text)});
    // One counter serves all trees of the dialog, so no two of their items share a handle.
    const int32_t handle = m_nextTreeItem++;
    item->setData(0, kTreeItemRole, handle);
    if (under != nullptr) {
        under->addChild(item);
    } else {
        tree->addTopLevelItem(item);
    }
    // The item carries its handle and this map leads from the handle back to the item, so both
    // have to be written.
    m_treeItems[id][handle] = item;
    return handle;
}

int32_t WidgetDialogWindow::GetTreeSelection(int32_t id) const {
    const QTreeWidget* tree = TreeOf(id);
    const QTreeWidgetItem* item = tree != nullptr ? tree->currentItem() : nullptr;
    // 0 stands for no current item.
    return item != nullptr ? item->data(0, kTreeItemRole).toInt() : 0;
}

void WidgetDialogWindow::SelectTreeItem(int32_t id, int32_t item) {
    QTreeWidget* tree = TreeOf(id);
    if (tree == nullptr) return;
    const QSignalBlocker quiet(tree);
    // An unknown handle gives a null item, which clears the selection. The blocker keeps
    // currentItemChanged from being reported as the user's choice.
    tree->setCurrentItem(TreeItem(id, item));
}

std::string WidgetDialogWindow::GetTreeItemText(int32_t id, int32_t item) const {
    const QTreeWidgetItem* node = TreeItem(id, item);
    return node != nullptr ? Bytes(node->text(0)) : std::string();
}

bool WidgetDialogWindow::TreeItemHasChildren(int32_t id, int32_t item) const {
    const QTreeWidgetItem* node = TreeItem(id, item);
    return node != nullptr && node->childCount() > 0;
}

platform::ui::Window* WidgetDialogWindow::GetCustomWindow(int32_t id) const {
    const auto it = m_sites.find(id);
    return it == m_sites.end() ? nullptr : &it->second->Control();
}

platform::ui::Point WidgetDialogWindow::GetPosition() const {
    // Qt counts a top-level window's x and y from its frame, as move does, so this point can go
    // back into MoveTo unchanged.
    return {m_window->x(), m_window->y()};
}

void WidgetDialogWindow::MoveTo(platform::ui::Point screen) {
    m_window->move(screen.x, screen.y);
}

void WidgetDialogWindow::DeleteString(int32_t id, int32_t index) {
    if (auto* list = CheckListOf(id)) {
        const QSignalBlocker quiet(list);
        // The list gives the row up to the caller, who has to delete it. An index out of range
        // yields null, and deleting that does nothing.
        delete list->takeTopLevelItem(index);
    } else if (auto* colors = As<ColorListWidget>(id)) {
        // The widget is rebuilt only when the model did remove something.
        if (colors->Model().DeleteItem(index)) colors->Sync();
    } else if (As<OwnerDrawnCombo>(id) != nullptr) {
        return;
    } else if (auto* combo = As<QComboBox>(id)) {
        if (index >= 0 && index < combo->count()) combo->removeItem(index);
    } else if (auto* list = As<QListWidget>(id)) {
        if (index >= 0 && index < list->count()) delete list->takeItem(index);
    }
}

void WidgetDialogWindow::SetAllowTransparent(int32_t id, bool allow) {
    // Changes the model only; the shown list is matched to it at the next Sync.
    if (auto* color = As<ColorComboWidget>(id)) color->Model().SetAllowTransparent(allow);
}

void WidgetDialogWindow::FillColors(int32_t id) {
    auto* color = As<ColorComboWidget>(id);
    if (color == nullptr) return;
    color->Model().Fill();
    // The model fills itself first, then the widget copies its items and selection.
    color->Sync();
}

COLORREF WidgetDialogWindow::GetColor(int32_t id) const {
    auto* color = As<ColorComboWidget>(id);
    // An id that is no colour list reads as 0, which is black.
    return color != nullptr ? color->Model().GetColor() : 0;
}

void WidgetDialogWindow::SetColor(int32_t id, COLORREF value) {
    auto* color = As<ColorComboWidget>(id);
    if (color == nullptr) return;
    color->Model().SetColor(value);
    color->Sync();
}

void WidgetDialogWindow::FillStyles(int32_t id) {
    auto* combo = As<StyleComboWidget>(id);
    if (combo == nullptr) return;
    combo->Model().Fill();
    // The rows are painted from the model, so the widget needs only as many of them as the model
    // has.
    combo->SyncCount(combo->Model().GetCount());
}

void WidgetDialogWindow::SetFillColor(int32_t id, COLORREF color) {
    auto* combo = As<StyleComboWidget>(id);
    if (combo == nullptr) return;
    // Only the fill-style model has a colour to set; the pen and marker lists are just repainted.
    if (auto* fill = dynamic_cast<CFillStyleCombo*>(&combo->Model())) fill->SetFillColor(color);
    combo->update();
}

void WidgetDialogWindow::AddColorItem(int32_t id, const std::string& text, COLORREF first,
                                      COLORREF second) {
    auto* colors = As<ColorListWidget>(id);
    if (colors == nullptr) return;
    colors->Model().AddItem(text, first, second);
    colors->Sync();
}

void WidgetDialogWindow::InsertColorItem(int32_t id, int32_t index, const std::string& text,
                                         COLORREF first, COLORREF second) {
    auto* colors = As<ColorListWidget>(id);
    if (colors == nullptr) return;
    colors->Model().InsertItem(index, text, first, second);
    colors->Sync();
}

void WidgetDialogWindow::SetColorItem(int32_t id, int32_t index, const std::string& text,
                                      COLORREF first, COLORREF second) {
    auto* colors = As<ColorListWidget>(id);
    if (colors != nullptr && colors->Model().SetItem(index, text, first, second)) {
        // The number of rows is unchanged, so a repaint will do instead of a Sync. A list draws on
        // its viewport, so that is what has to be updated.
        colors->viewport()->update();
    }
}

void WidgetDialogWindow::SetPainter(int32_t id, ButtonPainter painter) {
    if (auto* sample = As<SampleWidget>(id)) {
        sample->SetPainter(std::move(painter));
    } else if (auto* picture = As<PictureWidget>(id)) {
        picture->SetPainter(std::move(painter));
    }
}

void WidgetDialogWindow::Invalidate(int32_t id) {
    // The repaint is queued and runs when control returns to the event loop.
    if (const Entry* entry = Find(id)) entry->widget->update();
}

bool WidgetDialogWindow::IsEnabled(int32_t id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->widget->isEnabled();
}

void WidgetDialogWindow::Enable(int32_t id, bool enable) {
    const Entry* entry = Find(id);
    if (entry == nullptr) return;
    entry->widget->setEnabled(enable);
    if (entry->label != nullptr) entry->label->setEnabled(enable);
}

bool WidgetDialogWindow::IsVisible(int32_t id) const {
    const Entry* entry = Find(id);
    // Asks whether the control was hidden, not whether it is on the screen: isVisible would be
    // false for every control until the dialog itself is shown.
    return entry != nullptr && !entry->widget->isHidden();
}

void WidgetDialogWindow::Show(int32_t id, bool show) {
    const Entry* entry = Find(id);
    if (entry == nullptr) return;
    entry->widget->setVisible(show);
    // A label left behind would name a control that is no longer there.
    if (entry->label != nullptr) entry->label->setVisible(show);
}

// Asks the Qt widgets first, then the embedded controls, whose focus is known by window handle.
// When neither has it, as before the dialog is shown, the answer is the id last given to SetFocus.
int32_t WidgetDialogWindow::GetFocus() const {
    for (const auto& [id, entry] : m_entries) {
        if (entry.widget->hasFocus()) return id;
    }
    for (const auto& [id, site] : m_sites) {
        if (platform::ui::GetFocus() == site->Control().GetHandle()) return id;
    }
    return m_focus;
}

void WidgetDialogWindow::SetFocus(int32_t id) {
    const Entry* entry = Find(id);
    if (entry == nullptr) return;
    // An embedded control takes the focus through its own window, since the site around it accepts
    // none.
    if (platform::ui::Window* custom = GetCustomWindow(id)) {
        platform::ui::SetFocus(*custom);
    } else {
        entry->widget->setFocus();
    }
    m_focus = id;
}

void WidgetDialogWindow::SetSpinRange(int32_t id, int32_t low, int32_t high) {
    if (auto* spin = As<SpinArrows>(id)) spin->SetRange(low, high);
}

void WidgetDialogWindow::EndModal(int32_t result) {
    // Closes the window and hands the result to whoever runs it modally; unlike reject, this is
    // not routed through the Cancel command.
    m_window->done(result);
}

}  // namespace dialogs

namespace dialogs {

void WidgetDialogWindow::SetEvents(ControlEvents* events) {
    m_events = events;
    for (const auto& [id, entry] : m_entries) {
        // Script edits tell the receiver directly under their own id, so each has to learn of it
        // here. The constructor has already made every widget by then.
        if (auto* script = dynamic_cast<ScriptEditWidget*>(entry.widget))
            script->SetOwner(events, id);
    }
}

ScriptEditControl* WidgetDialogWindow::GetScriptEdit(int32_t id) const {
    return As<ScriptEditWidget>(id);
}

std::string WidgetDialogWindow::GetCellText(int32_t id, int32_t row, int32_t column) const {
    const QTreeWidget* list = CheckListOf(id);
    const QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(row) : nullptr;
    // The row is checked through the null item and the column by its bounds; either one missing
    // gives an empty text.
    if (item == nullptr || column < 0 || column >= list->columnCount()) return {};
    return Bytes(item->text(column));
}

void WidgetDialogWindow::SetCellText(int32_t id, int32_t row, int32_t column,
                                     const std::string& text) {
    QTreeWidget* list = CheckListOf(id);
    QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(row) : nullptr;
    if (item == nullptr || column < 0 || column >= list->columnCount()) return;
    // Without this the new text would come back as a change through itemChanged.
    const QSignalBlocker quiet(list);
    item->setText(column, FromLatin1(text));
}

// Does nothing for a missing row or a disabled list.
void WidgetDialogWindow::EditLabel(int32_t id, int32_t row) {
    QTreeWidget* list = CheckListOf(id);
    QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(row) : nullptr;
    if (item == nullptr || !list->isEnabled()) return;
    // Noted before the editor opens, because the handlers in ConnectLabelEdits take an edit
    // without a noted row as none of theirs.
    m_editingRows[id] = row;
    list->setCurrentItem(item);
    list->editItem(item, 0);
}

void WidgetDialogWindow::ConnectLabelEdits(int32_t id, QTreeWidget& list) {
    QAbstractItemDelegate* delegate = list.itemDelegate();
    // The typed text is taken when the editor commits it; Escape closes the
    // editor without a commit, which reads as cancelled.
    QObject::connect(delegate, &QAbstractItemDelegate::commitData, &list,
                     [this, id](QWidget* editor) {
                         const auto row = m_editingRows.find(id);
                         auto* line = qobject_cast<QLineEdit*>(editor);
                         if (row == m_editingRows.end() || line == nullptr) return;
                         const int32_t edited = row->second;
                         // Forgotten before the receiver is told. The editor closes after a
                         // commit, and the closing handler then finds no row and does not report
                         // the edit as cancelled too.
                         m_editingRows.erase(row);
                         const std::string text = Bytes(line->text());
                         // The pointer is good only during the call; null in its place means
                         // cancelled.
                         if (m_events != nullptr) m_events->OnLabelEdited(id, edited, &text);
                     });
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, &list, [this, id] {
        const auto row = m_editingRows.find(id);
        if (row == m_editingRows.end()) return;
        const int32_t edited = row->second;
        m_editingRows.erase(row);
        if (m_events != nullptr) m_events->OnLabelEdited(id, edited, nullptr);
    });
}

// Only top-level entries that open a popup get a place on the bar. The handlers keep bare pointers
// to the popups, so the menu must live as long as the bar shows it; a null menu empties the bar.
void WidgetDialogWindow::SetMenu(int32_t id, platform::ui::Menu* menu) {
    auto* bar = As<QMenuBar>(id);
    if (bar == nullptr) return;
    bar->clear();
    if (menu == nullptr) return;
    for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
        platform::ui::Menu::Item* top = menu->ItemAt(i);
        if (!top->IsPopup()) continue;
        QMenu* qmenu = bar->addMenu(FromLatin1(top->text));
        platform::ui::Menu* popup = top->popup.get();
        QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [this, qmenu, popup] {
            // The receiver may gray or change entries here, so the Qt menu is refilled afterwards,
            // each time it opens.
            if (m_events != nullptr) m_events->OnMenuPopup(*popup);
            FillMenu(*qmenu, *popup);
        });
        FillMenu(*qmenu, *popup);
    }
}

// Rebuilds the Qt menu from nothing. clear() deletes the actions the menu owns, and their
// connections go with them, so repeated fills do not report a command twice.
void WidgetDialogWindow::FillMenu(QMenu& qmenu, const platform::ui::Menu& popup) {
    qmenu.clear();
    for (int32_t i = 0; i < popup.GetItemCount(); ++i) {
        const platform::ui::Menu::Item& item = *popup.ItemAt(i);
        if (item.separator || item.IsPopup()) {
            qmenu.addSeparator();
            continue;
        }
        // The text after a tab shows as the item's key, right-aligned.
        QAction* action = qmenu.addAction(FromLatin1(item.text));
        action->setEnabled(!item.grayed);
        // Copied out of the item, so the handler does not depend on the item still being there
        // when the entry is chosen.
        const auto command = static_cast<int32_t>(item.id);
        QObject::connect(action, &QAction::triggered, &qmenu,
                         [this, command] { Command(command); });
    }
}

}  // namespace dialogs
