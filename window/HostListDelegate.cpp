// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/HostListDelegate.h"

#include "rules/Layout.h"
#include "window/HostListModel.h"

#include <QApplication>
#include <QPainter>

// Paints a host list cell in layers: the style's panel, then the picture, then the text cut to the
// width that is left. The model supplies the text and the picture index by role, and that index
// also decides how far the text is indented. The image list is the only state kept between calls.
QString ElideWithDots(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    // A binary search: `fits` is a length taken to fit, 0 at the start, and `tooLong` one that
    // does not, as the whole text has just failed. For 10 characters it tries 5, then 7 if 5 fits
    // or 2 if not.
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // Where not even one character fits, this is the dots alone, even if they are wider than
    // `width`.
    return text.left(fits) + dots;
}

THostListDelegate::THostListDelegate(const TImageList& images, QObject* parent)
    : QStyledItemDelegate(parent)
    , Images(images) {}

namespace {

constexpr int PictureRoom = THostListDelegate::PictureSize.width() + THostListDelegate::PictureGap;

bool HasPicture(const QModelIndex& index) {
    return index.data(THostListModel::ImageIndexRole).toInt() >= 0;
}

} // namespace

int THostListDelegate::CellWidth(const QFontMetrics& metrics, const QString& text) {
    return wg::HostCellWidth(metrics.horizontalAdvance(text), wg::DesignDpi);
}

void THostListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    panel.icon = {};
    const QStyle* style = panel.widget ? panel.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, panel.widget);

    const QRect cell = option.rect;
    PaintPicture(painter, cell, index);
    const int textLeft = cell.left() + CellMargin + (HasPicture(index) ? PictureRoom : 0);
    // QRect::right() is the last pixel inside, 99 for a cell 100 wide at 0, hence the + 1.
    const QRect textArea(textLeft, cell.top(), cell.right() - CellMargin - textLeft + 1,
                         cell.height());
    if (textArea.width() <= 0)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const auto group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      ElideWithDots(index.data().toString(), option.fontMetrics, textArea.width()));
}

void THostListDelegate::PaintPicture(QPainter* painter, const QRect& cell,
                                     const QModelIndex& index) const {
    const int image = index.data(THostListModel::ImageIndexRole).toInt();
    if (image < 0 || image >= Images.size())
        return;
    // The clip keeps the picture out of the next column when this one is narrow; restoring lifts
    // it before the text is drawn.
    painter->save();
    painter->setClipRect(cell);
    // Always the normal picture: it looks the same whether or not its row is selected.
    Images[image].paint(painter,
                        QRect(cell.topLeft() + QPoint(CellMargin, CellMargin), PictureSize),
                        Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    painter->restore();
}

QSize THostListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), RowHeight};
}
