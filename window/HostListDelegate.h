// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/ColumnRules.h"

#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

// Pictures of PictureSize, drawn sharp at any scale.
using TImageList = QList<QIcon>;

// Text cut to the longest beginning that fits together with "...", then shown with "...".
QString ElideWithDots(const QString& text, const QFontMetrics& metrics, int width);

// Draws a host list cell: one line of text centred vertically, after the room for its picture.
class THostListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int CellMargin = wg::ListCellMargin;
    static constexpr int PictureGap = wg::ListPictureGap;
    static constexpr QSize PictureSize{wg::ListPictureSize, wg::ListPictureSize};
    static constexpr int RowHeight = wg::ListRowHeight;

    THostListDelegate(const TImageList& images, QObject* parent);

    // The width a cell with a picture needs to show the text uncut.
    static int CellWidth(const QFontMetrics& metrics, const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Drawn over the row's background, so that no selection or focus tint changes it.
    void PaintPicture(QPainter* painter, const QRect& cell, const QModelIndex& index) const;

    TImageList Images;
};
