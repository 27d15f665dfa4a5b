// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "window/CommandButton.h"
#include "window/DiscoveryApplication.h"

#include <QIcon>
#include <QTest>

#include <memory>

// A button's focus frame, read from its pixels: where the scheme's highlight would not stand out
// from both the window around the button and the button's face, a frame in the button's text
// colour shows the focus; on a button without the focus, none.
class CommandButtonTest : public QObject {
    Q_OBJECT

private:
    // The text colour, which the style draws nowhere at the button's edge.
    static constexpr QRgb Text = 0xFF00FF;

    static bool FrameShows(QWidget& button) {
        const QImage shot = button.grab().toImage();
        return shot.pixel(0, shot.height() / 2) == (0xFF000000 | Text) &&
               shot.pixel(shot.width() - 1, shot.height() / 2) == (0xFF000000 | Text);
    }

private slots:
    void initTestCase() { DescribeApplication(); }

    void focusFrameWhereTheHighlightWouldNotShow_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("frame");
        const QColor dark("#101010"), blue("#3060C0"), highlight("#3366CC");
        QTest::newRow("highlight stands out from both")
            << QColor("#FFFFFF") << QColor("#F0F0F0") << QColor("#0A246A") << true << false;
        QTest::newRow("highlight lost in both")
            << QColor("#202020") << QColor("#242424") << QColor("#262626") << true << true;
        QTest::newRow("highlight lost in the face alone")
            << dark << blue << highlight << true << true;
        QTest::newRow("highlight lost in the window alone")
            << blue << dark << highlight << true << true;
        QTest::newRow("without the focus, none")
            << QColor("#202020") << QColor("#242424") << QColor("#262626") << false << false;
    }

    void focusFrameWhereTheHighlightWouldNotShow() {
        QFETCH(QColor, window);
        QFETCH(QColor, face);
        QFETCH(QColor, highlight);
        QFETCH(bool, focused);
        QFETCH(bool, frame);
        auto holder = std::make_unique<QWidget>();
        QPalette colours = holder->palette();
        colours.setColor(QPalette::Window, window);
        colours.setColor(QPalette::Button, face);
        colours.setColor(QPalette::Highlight, highlight);
        colours.setColor(QPalette::ButtonText, QColor::fromRgb(Text));
        holder->setPalette(colours);
        auto* button = new TCommandButton(QIcon(), QStringLiteral("&Refresh"), holder.get());
        auto* other = new TCommandButton(QIcon(), QStringLiteral("&Cancel"), holder.get());
        button->setGeometry(8, 8, 113, 25);
        other->setGeometry(8, 40, 113, 25);
        holder->resize(140, 80);
        holder->show();
        holder->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(holder.get()));
        (focused ? button : other)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(button->hasFocus(), focused);
        QCOMPARE(FrameShows(*button), frame);
    }
};

QTEST_MAIN(CommandButtonTest)
#include "CommandButtonTest.moc"
