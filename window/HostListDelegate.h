#pragma once

#include <QFontMetrics>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

using TImageList = QList<QPixmap>;

// Text cut to the longest beginning that fits together with "...", then shown with "...".
QString ElideWithDots(const QString& text, const QFontMetrics& metrics, int width);

// Draws a host list cell: the picture at a fixed place, one line of text centred vertically.
class THostListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int CellMargin = 4;
    static constexpr int PictureGap = 2;

    THostListDelegate(const TImageList& images, QObject* parent);

    // The width a cell needs to show the text uncut beside the picture.
    static int CellWidth(const QFontMetrics& metrics, const QString& text, const QPixmap& picture);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TImageList Images;
};
