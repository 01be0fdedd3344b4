#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "plotmere/dialogs/controls/color_combo.h"
#include "plotmere/dialogs/controls/color_list_box.h"
#include "plotmere/dialogs/controls/owner_draw.h"
#include "plotmere/dialogs/controls/style_combos.h"

class QToolButton;

namespace dialogs {

// Paints one owner-drawn item on a back buffer with the charts' pixel rules
// and shows it in the widget.
using ItemPainter = std::function<void(platform::ui::DeviceContext&, const ItemDraw&)>;

class OwnerDrawnDelegate final : public QStyledItemDelegate {
public:
    OwnerDrawnDelegate(ItemPainter painter, int height, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ItemPainter m_painter;
    int m_height;
};

// A drop-down list whose items and closed face are owner-drawn; the items are
// as many as the model says.
class OwnerDrawnCombo : public QComboBox {
public:
    OwnerDrawnCombo(ItemPainter painter, int itemHeight, QWidget* parent);
    // Makes the list as long as the model's count.
    void SyncCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ItemPainter m_painter;
};

class ColorComboWidget final : public OwnerDrawnCombo {
public:
    explicit ColorComboWidget(QWidget* parent);
    CColorCombo& Model() { return m_model; }
    // Shows the model's items and selection.
    void Sync();

private:
    CColorCombo m_model;
};

class StyleComboWidget final : public OwnerDrawnCombo {
public:
    StyleComboWidget(std::unique_ptr<CStyleCombo> model, QWidget* parent);
    CStyleCombo& Model() { return *m_model; }

private:
    std::unique_ptr<CStyleCombo> m_model;
};

class ColorListWidget final : public QListWidget {
public:
    explicit ColorListWidget(QWidget* parent);
    CColorListBox& Model() { return m_model; }
    void Sync();

private:
    CColorListBox m_model;
};

// An owner-drawn picture that takes no input.
class PictureWidget final : public QWidget {
public:
    explicit PictureWidget(QWidget* parent);
    void SetPainter(ButtonPainter painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonPainter m_painter;
};

// The owner-drawn sample button; a double click is reported as its command.
class SampleWidget final : public QAbstractButton {
public:
    explicit SampleWidget(QWidget* parent);
    void SetPainter(ButtonPainter painter);
    std::function<void()> onDoubleClick;
    QSize sizeHint() const override { return {120, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ButtonPainter m_painter;
};

// The up-down arrows beside an edit; they step its number within the range
// and leave typed text alone until pressed.
class SpinArrows final : public QWidget {
public:
    explicit SpinArrows(QWidget* parent);
    void SetRange(int low, int high);
    // Receives the step (+1 or -1).
    std::function<void(int)> onStep;
    int Low() const { return m_low; }
    int High() const { return m_high; }
    QToolButton* Up() const { return m_up; }
    QToolButton* Down() const { return m_down; }

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_low = 0;
    int m_high = 100;
};

}  // namespace dialogs
