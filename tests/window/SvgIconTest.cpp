// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/SvgIcon.h"

#include <QImage>
#include <QImageReader>
#include <QTest>

#include <algorithm>

// The window's pictures where no image plugin can be loaded, as on a system whose SVG plugins
// come in a package of their own that is not installed.
class SvgIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCoreApplication::setLibraryPaths({});
        QVERIFY2(!QImageReader::supportedImageFormats().contains("svg"),
                 "an SVG image plugin is loaded, so this test proves nothing");
    }

    void picturesAreDrawnSharpWithoutImagePlugins_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("scale");
        for (const char* name : {"house", "refresh", "globe"})
            for (const qreal scale : {1.0, 2.0})
                QTest::addRow("%s at %gx", name, scale)
                    << QStringLiteral(":/wrengate/%1.svg").arg(QLatin1String(name)) << scale;
    }

    void picturesAreDrawnSharpWithoutImagePlugins() {
        QFETCH(QString, path);
        QFETCH(qreal, scale);
        const QIcon icon = SvgIcon(path);
        QVERIFY(!icon.isNull());
        const QPixmap pixmap = icon.pixmap(QSize(32, 32), scale);
        // As many pixels as the scale asks for: drawn at that size, not enlarged.
        QCOMPARE(pixmap.size(), QSize(32, 32) * scale);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque > image.width() * image.height() / 10,
                 qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque)));
    }

    // One icon asked at one scale, then at another, as when the window moves to a screen of
    // another scale: each is drawn at its own size, and what was kept of one is not the other.
    void oneIconAtTwoScalesGivesEachItsOwnSize() {
        const QIcon house = SvgIcon(QStringLiteral(":/wrengate/house.svg"));
        for (const qreal scale : {1.0, 2.0, 1.0, 1.5})
            QCOMPARE(house.pixmap(QSize(32, 32), scale).size(), QSize(32, 32) * scale);
        QCOMPARE(house.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    }

    // One icon asked in turn, as the Open button's is when it is enabled and disabled: what is
    // kept of one look never shows as the other.
    void aDisabledPictureIsGreyedAndTheEnabledOneKeepsItsColour() {
        const QIcon globe = SvgIcon(QStringLiteral(":/wrengate/globe.svg"));
        const auto mostSaturated = [&globe](QIcon::Mode mode) {
            const QImage image = globe.pixmap(QSize(32, 32), 1.0, mode)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            int most = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > 0)
                        most = std::max(most, pixel.hsvSaturation());
            return most;
        };
        QCOMPARE_GE(mostSaturated(QIcon::Normal), 40);
        QCOMPARE_LT(mostSaturated(QIcon::Disabled), 40);
        QCOMPARE_GE(mostSaturated(QIcon::Normal), 40);
    }
};

QTEST_MAIN(SvgIconTest)
#include "SvgIconTest.moc"
