/*
 * Lets Windows-style item and button painters draw inside Qt widgets. Each paint event builds an
 * off-screen image, runs the painter on it and copies the result to the widget. The combos and the
 * colour list keep their content in a model and give Qt only empty rows, so a row's index is what
 * links the two. After the model of a colour widget changes, its Sync must run to match the row
 * count and repaint.
 */
#include "plotmere/dialogs/engine/qt/owner_drawn_widgets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/gdi/qt_color.h"

namespace dialogs {
namespace {

using platform::ui::ImageContext;

void PaintItem(QPainter& painter, const QRect& target, const ItemPainter& draw,
               const ItemDraw& item) {
    if (target.width() <= 0 || target.height() <= 0) return;
    // The image has its own origin, so a row 18 high at y = 36 is drawn at 0 to 18 and drawImage
    // puts it back at 36. The rect in the caller's item is therefore replaced.
    ImageContext dc(target.width(), target.height(), kWindowColor);
    dc.SelectFont(DialogFont());
    ItemDraw local = item;
    local.rect = {0, 0, target.width(), target.height()};
    draw(dc, local);
    painter.drawImage(target.topLeft(), platform::ui::ImageOf(dc));
}

// The whole widget through its painter, on the window's face colour.
void PaintOwnerDrawn(QWidget& widget, const ButtonPainter& draw) {
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), widget.palette().window());
    // The background is already filled, so a widget without a painter shows as a plain area.
    if (!draw || widget.width() <= 0 || widget.height() <= 0) return;
    ImageContext dc(widget.width(), widget.height(),
                    platform::ui::FromQColor(widget.palette().window().color()));
    draw(dc, {0, 0, widget.width(), widget.height()});
    painter.drawImage(0, 0, platform::ui::ImageOf(dc));
}

}  // namespace

OwnerDrawnDelegate::OwnerDrawnDelegate(ItemPainter painter, int height, QObject* parent)
    : QStyledItemDelegate(parent), m_painter(std::move(painter)), m_height(height) {}

void OwnerDrawnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    ItemDraw item;
    item.index = index.row();
    item.action = kOdaDrawEntire;
    if (option.state & QStyle::State_Selected) item.state |= kOdsSelected;
    if (option.state & QStyle::State_HasFocus) item.state |= kOdsFocus;
    PaintItem(*painter, option.rect, m_painter, item);
}

QSize OwnerDrawnDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The rows are empty, so the height has to come from the constructor rather than from the
    // text.
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
}

OwnerDrawnCombo::OwnerDrawnCombo(ItemPainter painter, int itemHeight, QWidget* parent)
    : QComboBox(parent), m_painter(painter) {
    // The member took its copy of the painter in the initialiser list, so the parameter can be
    // moved from here. The closed field and the popup rows thus share one drawing routine. The
    // combo is the delegate's parent and deletes it, as setItemDelegate takes no ownership.
    setItemDelegate(new OwnerDrawnDelegate(std::move(painter), itemHeight, this));
    setMinimumWidth(120);
}

// Only the number of rows matters: extra ones go from the end, missing ones are added without
// text.
void OwnerDrawnCombo::SyncCount(int count) {
    while (QComboBox::count() > count) removeItem(QComboBox::count() - 1);
    while (QComboBox::count() < count) addItem(QString());
}

void OwnerDrawnCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The style draws the frame and arrow; the painter gets only the field between them.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    ItemDraw item;
    item.index = currentIndex();
    item.state = hasFocus() ? kOdsSelected : 0;
    // With nothing selected the index is -1 and the field stays blank.
    if (item.index >= 0) PaintItem(painter, field, m_painter, item);
}

ColorComboWidget::ColorComboWidget(QWidget* parent)
    : OwnerDrawnCombo([this](platform::ui::DeviceContext& dc,
                             const ItemDraw& item) { m_model.DrawItem(dc, item); },
                      CColorCombo::kItemHeight, parent) {
    setMaxVisibleItems(16);
}

void ColorComboWidget::Sync() {
    SyncCount(m_model.GetCount());
    // Must follow SyncCount: the row has to exist, and Qt selects row 0 by itself when an empty
    // combo gets its first item.
    setCurrentIndex(m_model.GetCurSel());
    // Setting an unchanged index repaints nothing, yet the colour behind it may differ.
    update();
}

// The base is constructed before m_model, which works because the lambda reads the model only when
// something is drawn.
StyleComboWidget::StyleComboWidget(std::unique_ptr<CStyleCombo> model, QWidget* parent)
    : OwnerDrawnCombo([this](platform::ui::DeviceContext& dc,
                             const ItemDraw& item) { m_model->DrawItem(dc, item); },
                      18, parent),
      m_model(std::move(model)) {}

ColorListWidget::ColorListWidget(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(
        new OwnerDrawnDelegate([this](platform::ui::DeviceContext& dc,
                                      const ItemDraw& item) { m_model.DrawItem(dc, item); },
                               18, this));
}

// takeItem hands over ownership of the row, hence the delete.
void ColorListWidget::Sync() {
    while (count() > m_model.GetCount()) delete takeItem(count() - 1);
    while (count() < m_model.GetCount()) addItem(QString());
    // The rows are painted on the viewport, so updating the list widget itself would not redraw
    // them.
    viewport()->update();
}

SampleWidget::SampleWidget(QWidget* parent) : QAbstractButton(parent) {
    setMinimumSize(120, 24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SampleWidget::SetPainter(ButtonPainter painter) {
    m_painter = std::move(painter);
    update();
}

void SampleWidget::paintEvent(QPaintEvent*) {
    PaintOwnerDrawn(*this, m_painter);
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(32, 16);
}

void PictureWidget::SetPainter(ButtonPainter painter) {
    m_painter = std::move(painter);
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    PaintOwnerDrawn(*this, m_painter);
}

// The base handler would treat the second press as an ordinary one; without it a double click
// gives one clicked signal and one onDoubleClick call.
void SampleWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (onDoubleClick) onDoubleClick();
}

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    // onStep is looked up at each click, so it can be set after construction; while it is empty a
    // click does nothing.
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (onStep) onStep(+1);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (onStep) onStep(-1);
    });
}

// The arrows report a bare +1 or -1 and do not consult this range.
void SpinArrows::SetRange(int low, int high) {
    m_low = low;
    m_high = high;
}

}  // namespace dialogs
