#include "HostListDelegate.h"

#include "HostListModel.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>

QString ElideWithDots(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + dots) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.left(fits) + dots;
}

THostListDelegate::THostListDelegate(const TImageList& images, QObject* parent)
    : QStyledItemDelegate(parent)
    , Images(images) {}

namespace {

// The room a picture takes beside the text, in the list's own pixels at any scale.
int PictureRoom(const QPixmap& picture) {
    return qCeil(picture.deviceIndependentSize().width()) + THostListDelegate::PictureGap;
}

} // namespace

int THostListDelegate::CellWidth(const QFontMetrics& metrics, const QString& text,
                                 const QPixmap& picture) {
    const int pictureWidth = picture.isNull() ? 0 : PictureRoom(picture);
    return CellMargin + pictureWidth + metrics.horizontalAdvance(text) + CellMargin;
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
    int textLeft = cell.left() + CellMargin;
    const int image = index.data(THostListModel::ImageIndexRole).toInt();
    if (image >= 0 && image < Images.size()) {
        const QPixmap& picture = Images[image];
        painter->drawPixmap(cell.left() + CellMargin, cell.top() + CellMargin, picture);
        textLeft = cell.left() + CellMargin + PictureRoom(picture);
    }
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

QSize THostListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {option.rect.width(), index.data(Qt::SizeHintRole).toSize().height()};
}
