// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "SvgIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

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
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Renderer.render(&painter);
        painter.end();
        QPixmap drawn = QPixmap::fromImage(image);
        // Greyed out as the style greys the pictures of disabled controls.
        if (mode == QIcon::Disabled) {
            const QStyleOption option;
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    bool isNull() override { return !Renderer.isValid(); }
    QString key() const override { return QStringLiteral("wrengate-svg"); }
    QIconEngine* clone() const override { return new TSvgIconEngine(Path); }

private:
    QString Path;
    QSvgRenderer Renderer;
};

} // namespace

QIcon SvgIcon(const QString& path) {
    // The icon owns its engine.
    return QIcon(new TSvgIconEngine(path));
}
