#include "HostList.h"

#include "HostListModel.h"
#include "TreeViewRowLayout.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

THostList::THostList(THostListModel* listModel, const TImageList& images, QWidget* parent)
    : QTreeView(parent)
    , ListModel(listModel)
    , Cells(new THostListDelegate(images, this)) {
    setModel(listModel);
    setItemDelegate(Cells);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(NoDragDrop);
    setAcceptDrops(false);
    setSortingEnabled(false);
    setAutoScroll(false);
    setVerticalScrollMode(ScrollPerPixel);

    QHeaderView* columns = header();
    columns->setFixedHeight(HeaderHeight);
    columns->setSectionsMovable(true);
    columns->setFirstSectionMovable(true);
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(MinimumColumnWidth);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(THostListModel::HostColumn, QHeaderView::Interactive);
    columns->setSectionResizeMode(THostListModel::VersionColumn, QHeaderView::Fixed);
    // No IPv4 address is cut at start, whatever font the desktop gives.
    const int widestAddress =
        THostListDelegate::CellWidth(fontMetrics(), QStringLiteral("255.255.255.255"));
    columns->resizeSection(THostListModel::HostColumn, std::max(HostWidthAtLeast, widestAddress));
    connect(columns, &QHeaderView::sectionResized, this, [this](int logical) {
        if (logical == THostListModel::HostColumn)
            FitVersionColumn();
    });
}

int THostList::SelectedCount() const {
    return selectionModel()->hasSelection() ? 1 : 0;
}

std::optional<wg::TDiscoveryEntry> THostList::FirstSelected() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return ListModel->Entry(rows.first().row());
}

void THostList::reset() {
    QTreeView::reset();
    ReleaseRowLayout(*this);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

bool THostList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        FitVersionColumn();
    return QTreeView::viewportEvent(event);
}

void THostList::FitVersionColumn() {
    const int rest = viewport()->width() - header()->sectionSize(THostListModel::HostColumn);
    header()->resizeSection(THostListModel::VersionColumn, std::max(MinimumColumnWidth, rest));
}

QPen THostList::GridPen() const {
    return QPen(palette().color(QPalette::Mid), 1, Qt::DotLine);
}

void THostList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    const QModelIndex host = index.siblingAtColumn(THostListModel::HostColumn);
    Cells->PaintPicture(painter,
                        QRect(header()->sectionViewportPosition(THostListModel::HostColumn),
                              option.rect.top(), header()->sectionSize(THostListModel::HostColumn),
                              option.rect.height()),
                        host);
    painter->save();
    painter->setPen(GridPen());
    const int bottom = option.rect.bottom();
    painter->drawLine(0, bottom, viewport()->width(), bottom);
    painter->restore();
}

void THostList::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    // The boundary between the two columns runs down the whole list, empty area included.
    const int first = header()->logicalIndex(0);
    const int boundary =
        header()->sectionViewportPosition(first) + header()->sectionSize(first) - 1;
    QPainter painter(viewport());
    painter.setPen(GridPen());
    painter.drawLine(boundary, 0, boundary, viewport()->height());
}

void THostList::SelectRow(int row) {
    const QModelIndex index = ListModel->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void THostList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        SelectRow(index.row());
}

// Dragging with the button held would move the selection from row to row; only clicks select.
void THostList::mouseMoveEvent(QMouseEvent*) {}

void THostList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit RowsDoubleClicked();
}

void THostList::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int rows = ListModel->rowCount();
    if (rows == 0 || event->modifiers() & ~Qt::KeypadModifier)
        return;
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const int page = std::max(1, viewport()->height() / ListModel->VTSMeasureItem());
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? rows - 1 : current - 1;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(current, 0) - page;
        break;
    case Qt::Key_PageDown:
        target = std::max(current, 0) + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    default:
        return;
    }
    SelectRow(std::clamp(target, 0, rows - 1));
}
