// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/SvgIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <utility>

namespace {

class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(const QString& path)
        : Path(path)
        , Renderer(path) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatioF();
        QPixmap drawn = pixmap(rect.size() * scale, mode, state);
        drawn.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, drawn);
    }

    // In the screen's pixels: QIcon asks for the size times the scale, and marks the scale.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // Greyed out as the style greys the pictures of disabled controls, in the palette of
        // the moment.
        if (mode == QIcon::Disabled) {
            const QStyleOption option;
            return QApplication::style()->generatedIconPixmap(mode, Drawn(size), &option);
        }
        return Drawn(size);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    bool isNull() override { return !Renderer.isValid(); }
    QString key() const override { return QStringLiteral("wrengate-svg"); }
    QIconEngine* clone() const override { return new TSvgIconEngine(Path); }

private:
    // Kept once drawn: a list paints the picture in every row it shows, at each scroll step.
    QPixmap Drawn(const QSize& size) {
        QPixmap& kept = DrawnAt[{size.width(), size.height()}];
        if (kept.isNull()) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            Renderer.render(&painter);
            painter.end();
            kept = QPixmap::fromImage(image);
        }
        return kept;
    }

    QString Path;
    QSvgRenderer Renderer;
    std::map<std::pair<int, int>, QPixmap> DrawnAt;
};

} // namespace

QIcon SvgIcon(const QString& path) {
    // The icon owns its engine.
    return QIcon(new TSvgIconEngine(path));
}
