// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/HostList.h"

#include "rules/ColumnRules.h"
#include "window/CountAnnouncement.h"
#include "window/FocusFrame.h"
#include "window/HostListModel.h"
#include "window/Translated.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

THostList::THostList(THostListModel* listModel, const TImageList& images, QWidget* parent)
    : QTableView(parent)
    , ListModel(listModel)
    , WidestAddress(THostListDelegate::CellWidth(
          fontMetrics(), QLatin1String(wg::WidestAddress.data(),
                                       static_cast<qsizetype>(wg::WidestAddress.size())))) {
    // setModel resets the view, and so gives it its row header.
    setModel(listModel);
    setItemDelegate(new THostListDelegate(images, this));
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(NoDragDrop);
    setAcceptDrops(false);
    setSortingEnabled(false);
    setAutoScroll(false);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);

    QHeaderView* columns = horizontalHeader();
    columns->setFixedHeight(HeaderHeight);
    columns->setHighlightSections(false);
    columns->setSectionsMovable(true);
    columns->setFirstSectionMovable(true);
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(wg::MinimumColumnWidth);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(THostListModel::HostColumn, QHeaderView::Interactive);
    columns->setSectionResizeMode(THostListModel::VersionColumn, QHeaderView::Fixed);
    columns->resizeSection(THostListModel::HostColumn,
                           wg::HostColumnWidth(wg::HostWidthAtStart, WidestAddress));
    connect(columns, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical != THostListModel::HostColumn)
            return;
        // Neither a drag nor a fit to short addresses (a double-click on the edge) hides any.
        if (const int kept = wg::HostColumnWidth(size, WidestAddress); kept != size)
            horizontalHeader()->resizeSection(logical, kept);
        else
            FitVersionColumn();
    });
    setAccessibleDescription(CountText());
    // Beside the list, not in it: to a screen reader a table's children are its cells.
    Announcement = new TCountAnnouncement(CountText(), parent ? parent : this);
    // The description follows what is said: each change of it is an event a screen reader
    // works through, and a flood of them, one a delivery, swamps it.
    connect(Announcement, &TCountAnnouncement::Said, this, &QWidget::setAccessibleDescription);
    connect(listModel, &QAbstractItemModel::rowsInserted, this, [this] {
        Controller.Appended(ListModel->rowCount());
        const QString count = CountText();
        Announcement->Grew(count);
        emit CountChanged(count);
    });
    connect(listModel, &QAbstractItemModel::modelReset, this, [this] {
        const QString count = CountText();
        Announcement->Emptied(count);
        emit CountChanged(count);
    });
}

QString THostList::CountText() const {
    return QString::fromStdString(wg::CountText(static_cast<std::size_t>(ListModel->rowCount()),
                                                ListModel->AnswersLost(), TranslatedText));
}

void THostList::UseFreshRowHeader() {
    auto* rows = new QHeaderView(Qt::Vertical, this);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(VTSMeasureItem());
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();
    // The view deletes the header it had.
    setVerticalHeader(rows);
    // The view's own handling lays every row out again and repaints all it shows. A Qt that
    // wires it differently keeps its own handling, which is slower but right.
    if (disconnect(rows, &QHeaderView::sectionCountChanged, this, nullptr))
        connect(rows, &QHeaderView::sectionCountChanged, this, &THostList::RowCountChanged);
}

void THostList::RowCountChanged(int before, int now) {
    if (now < before) {
        rowCountChanged(before, now);
        return;
    }
    updateGeometries();
    // Rows are all one height; asking the header where a row is would lay every row out again.
    const int top = before * VTSMeasureItem() - verticalOffset();
    const QRect added =
        QRect(0, top, viewport()->width(), (now - before) * VTSMeasureItem()) & viewport()->rect();
    if (!added.isEmpty())
        viewport()->update(added);
}

std::optional<wg::TDiscoveryEntry> THostList::FirstSelected() const {
    if (Controller.SelectedCount() == 0)
        return std::nullopt;
    return ListModel->Entry(Controller.Selected());
}

void THostList::reset() {
    Controller.Emptied();
    QTableView::reset();
    // A header keeps its memory for every row it ever had, also once they are gone.
    UseFreshRowHeader();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // A screen reader's focus would stay on a cell that is gone, and where-am-I would tell of
    // it; it goes to the list itself, as when the list gets the focus with no row.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

bool THostList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        FitVersionColumn();
    return QTableView::viewportEvent(event);
}

void THostList::FitVersionColumn() {
    horizontalHeader()->resizeSection(
        THostListModel::VersionColumn,
        wg::VersionColumnWidth(viewport()->width(),
                               horizontalHeader()->sectionSize(THostListModel::HostColumn)));
}

void THostList::initViewItemOption(QStyleOptionViewItem* option) const {
    QTableView::initViewItemOption(option);
    if (!hasFocus())
        option->state &= ~QStyle::State_Active;
}

void THostList::focusInEvent(QFocusEvent* event) {
    Controller.FocusChanged(true);
    // With no row selected, the focus lands on the list itself, and a reader reads its
    // description with it.
    if (const std::optional<QString> description =
            Announcement->ListFocused(Controller.SelectedCount() > 0, CountText()))
        setAccessibleDescription(*description);
    QTableView::focusInEvent(event);
    viewport()->update();
    // After the list's own focus event, which the platform sends once this returns.
    QMetaObject::invokeMethod(this, &THostList::AnnounceSelectedRow, Qt::QueuedConnection);
}

void THostList::focusOutEvent(QFocusEvent* event) {
    Controller.FocusChanged(false);
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void THostList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // What the list itself selected comes back here and is nothing new; a screen reader's
    // selection is taken as the user's.
    const QModelIndexList rows = selectionModel()->selectedRows();
    Carry(Controller.SelectedFromOutside(rows.isEmpty() ? wg::TListController::NoRow
                                                        : rows.first().row()));
    // The focus frame, around the whole list, comes and goes when the selection does; a move
    // from row to row repaints only the two rows.
    if (hasFocus() && (selected.isEmpty() || deselected.isEmpty()))
        viewport()->update();
}

void THostList::AnnounceSelectedRow() {
    const QModelIndex current = currentIndex();
    if (!QAccessible::isActive() || !current.isValid() || Controller.SelectedCount() == 0)
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focused(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

void THostList::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    PaintGrid();
    PaintFocusFrame();
}

// With no row selected, nothing else would show where the keyboard focus is.
void THostList::PaintFocusFrame() {
    if (!Controller.ShowsFocusFrame())
        return;
    FocusFrame::Paint(viewport(), viewport()->rect(),
                      FocusFrame::Colour(palette().color(QPalette::Highlight),
                                         palette().color(QPalette::Text),
                                         {palette().color(QPalette::Base)}));
}

void THostList::CopyAddress(int row) {
    const QString address = QString::fromStdString(ListModel->Entry(row).Host);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(address);
    if (clipboard->supportsSelection())
        clipboard->setText(address, QClipboard::Selection);
}

// Dotted lines along the bottom of every row, and down the boundary between the two columns
// through the whole list, empty area included; none at the right edge.
void THostList::PaintGrid() {
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int first = std::max(0, rowAt(0));
    const int last = rowAt(height - 1) < 0 ? ListModel->rowCount() - 1 : rowAt(height - 1);
    for (int row = first; row <= last; ++row) {
        const int bottom = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(0, bottom, width, bottom);
    }
    const int leftmost = horizontalHeader()->logicalIndex(0);
    const int boundary = columnViewportPosition(leftmost) + columnWidth(leftmost) - 1;
    painter.drawLine(boundary, 0, boundary, height);
}

// The row is the selected one, which the window opens.
void THostList::OpenRow(int) {
    emit OpenRequested();
}

void THostList::SelectRow(int row) {
    const QModelIndex index = ListModel->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

int THostList::RowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    return index.isValid() ? index.row() : wg::TListController::NoRow;
}

namespace {

std::optional<wg::TMouseButton> Button(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return wg::TMouseButton::Left;
    case Qt::RightButton:
        return wg::TMouseButton::Right;
    case Qt::MiddleButton:
        return wg::TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

wg::TKey Key(int key) {
    switch (key) {
    case Qt::Key_Up:
        return wg::TKey::Up;
    case Qt::Key_Down:
        return wg::TKey::Down;
    case Qt::Key_PageUp:
        return wg::TKey::PageUp;
    case Qt::Key_PageDown:
        return wg::TKey::PageDown;
    case Qt::Key_Home:
        return wg::TKey::Home;
    case Qt::Key_End:
        return wg::TKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return wg::TKey::Enter;
    case Qt::Key_Insert:
        return wg::TKey::Insert;
    case Qt::Key_C:
        return wg::TKey::C;
    default:
        return wg::TKey::Other;
    }
}

// The keypad's modifier only says where a key is; Meta counts as one more modifier the rules do
// not know, as Alt does.
unsigned Modifiers(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? wg::ShiftModifier : 0U) |
           (modifiers & Qt::ControlModifier ? wg::ControlModifier : 0U) |
           (modifiers & (Qt::AltModifier | Qt::MetaModifier) ? wg::AltModifier : 0U);
}

} // namespace

void THostList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (const std::optional<wg::TMouseButton> button = Button(event->button()))
        Carry(Controller.Pressed(*button, RowAt(event->position().toPoint())));
}

// Dragging with the button held would move the selection from row to row; only clicks select.
void THostList::mouseMoveEvent(QMouseEvent*) {}

void THostList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const std::optional<wg::TMouseButton> button = Button(event->button()))
        Carry(Controller.DoubleClicked(*button, RowAt(event->position().toPoint())));
}

void THostList::keyPressEvent(QKeyEvent* event) {
    event->accept();
    Carry(Controller.KeyPressed(Key(event->key()), Modifiers(event->modifiers()),
                                viewport()->height() / VTSMeasureItem()));
}
