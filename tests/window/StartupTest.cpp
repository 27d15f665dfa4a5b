// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DialogParts.h"
#include "LoopbackPeer.h"
#include "ModalBoxCatcher.h"
#include "NoFreeDescriptors.h"
#include "discovery/SocketError.h"
#include "rules/Layout.h"
#include "window/DiscoveryApplication.h"
#include "window/ErrorBoxes.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QAbstractItemModelTester>
#include <QFontDatabase>
#include <QPushButton>
#include <QTest>

#include <memory>

using TDialog = TWrenGateDiscoveryDialog;

// Follows the dialog from construction to the end of the program against a peer on loopback. Most
// tests build a TDialog themselves and look at it through Parts; those about exit codes run
// RunDiscoveryApplication, either directly or through RunProgram, which closes the window by a
// given route. The order of steps carries much of the meaning: what the constructor does is
// checked before show(), and what the destructor does is checked while it is still running.
class StartupTest : public QObject {
    Q_OBJECT

private:
    // Qt Test runs all the slots on one object, so the tests share this peer and its endpoint.
    TLoopbackPeer Peer;

    // Runs the whole program; `route` closes its window once it is shown.
    int RunProgram(const std::function<void(TDialog&)>& route) {
        // Should the window stay open, this ends the event loop after ten seconds with 99, a code
        // that no test expects.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(99); });
        giveUp.start(10000);
        // A zero timer fires only once an event loop runs, which happens inside
        // RunDiscoveryApplication. The program makes its own dialog, so it has to be looked up
        // among the top-level widgets.
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<TDialog*>(window); dialog && dialog->isVisible())
                    route(*dialog);
        });
        return RunDiscoveryApplication(*qApp, Peer.Endpoint());
    }

private slots:
    void initTestCase() {
        if (const auto reason = PrepareLoopbackWindowTests())
            QSKIP(reason->c_str());
    }

    void requestLeavesOnceBeforeTheWindowIsShown() {
        TDialog dialog(Peer.Endpoint());
        QVERIFY(!dialog.isVisible());
        const auto request = Peer.Receive();
        QVERIFY(request);
        QVERIFY(TLoopbackPeer::IsRequest(*request));
        // The request was received although show() was never called, so building the dialog sends
        // it; 200 ms of silence then shows that no second one follows.
        QVERIFY(!Peer.Receive(std::chrono::milliseconds(200)));
    }

    void sendFailureAtStartShowsOneBoxThenTheWindow() {
        // Must exist before the dialog: the box opens inside the constructor and waits there until
        // the catcher's timer clicks OK.
        TModalBoxCatcher catcher;
        // Port 0 is refused by the system, so the first send fails without any traffic.
        TDialog dialog(wg::TEndpoint{TLoopbackPeer::Loopback, 0});
        QCOMPARE(catcher.Boxes.size(), 1u);
        QCOMPARE(catcher.Boxes[0].Title, QStringLiteral("WrenGate Discovery"));
        // 22 is EINVAL on Linux.
        QCOMPARE(catcher.Boxes[0].Text, QStringLiteral("Socket Error # 22\r\nInvalid argument."));
        QCOMPARE(catcher.Boxes[0].Icon, QMessageBox::Critical);
        QCOMPARE(catcher.Boxes[0].Font, dialog.font());
        // Wide enough for its caption in the desktop's title font, not only for its short text.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        // Measured in bold, usually the wider face, so that a caption drawn bold is covered too.
        titleFont.setBold(true);
        QVERIFY(catcher.Boxes[0].Width >
                QFontMetrics(titleFont).horizontalAdvance(catcher.Boxes[0].Title));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(Parts(dialog).EntryList->rowCount(), 0);
        QCOMPARE(catcher.Boxes.size(), 1u);
    }

    void repliesAppearInArrivalOrderAndSearchEmptiesTheList() {
        TDialog dialog(Peer.Endpoint());
        // Attached before the first reply, so it checks the model's signals and indexes both as
        // rows come in and as the list is emptied.
        QAbstractItemModelTester tester(Parts(dialog).EntryList);
        const auto request = Peer.Receive();
        QVERIFY(request);
        // The first version byte carries the order of sending: row 0 must show {1, 0, 0, 0} and
        // row 2 {3, 0, 0, 0}.
        for (std::uint8_t i = 1; i <= 3; ++i)
            Peer.Send(request->From, 16, {i, 0, 0, 0});
        QTRY_COMPARE(Parts(dialog).EntryList->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Parts(dialog).EntryList->Entry(row).Host, "127.0.0.1");
            QCOMPARE(Parts(dialog).EntryList->Entry(row).Version,
                     wg::VersionText({static_cast<std::uint8_t>(row + 1), 0, 0, 0}));
        }
        dialog.StartSearch();
        // No event loop runs between the call and this check, so StartSearch itself has to empty
        // the list.
        QCOMPARE(Parts(dialog).EntryList->rowCount(), 0);
        QVERIFY(Peer.Receive());
    }

    void controlsFollowTheWindowAndItCannotShrink() {
        TDialog dialog(Peer.Endpoint());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // This is the size with the window's frame, while resize() below sets the size without it.
        QCOMPARE(dialog.frameGeometry().size(), QSize(450, 300));
        dialog.resize(700, 500);
        // Where the rules put each control at this size, which their own tests pin down.
        const wg::TControlPlaces places = wg::PlaceControls({700, 500});
        const auto rect = [](const wg::TRect& at) {
            return QRect(at.X, at.Y, at.Width, at.Height);
        };
        QCOMPARE(Parts(dialog).VTS->geometry(), rect(places.VTS));
        // Fixed numbers beside the computed ones: the list takes the full width of 700 and leaves
        // 500 - 463 = 37 pixels below it.
        QCOMPARE(Parts(dialog).VTS->geometry(), QRect(0, 0, 700, 463));
        QCOMPARE(Parts(dialog).btnRefresh->geometry(), rect(places.btnRefresh));
        QCOMPARE(Parts(dialog).btnOK->geometry(), rect(places.btnOK));
        QCOMPARE(Parts(dialog).btnCancel->geometry(), rect(places.btnCancel));
        dialog.resize(300, 200);
        // Equal only if both width and height were held at the minimum.
        QCOMPARE(dialog.size(), dialog.minimumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        // Code can still ask for this without a maximize button. The window state may change later
        // than the call, so the result is polled.
        dialog.showMaximized();
        QTRY_VERIFY(!(dialog.windowState() & Qt::WindowMaximized));
    }

    void windowIsCentredWithTitleAndTabOrder() {
        TDialog dialog(Peer.Endpoint());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("WrenGate Discovery"));
        const QRect screen = dialog.screen()->geometry();
        // On a screen of 1920 by 1080 this is (735, 390).
        QCOMPARE(dialog.frameGeometry().topLeft(),
                 QPoint((screen.width() - 450) / 2, (screen.height() - 300) / 2));
        // btnOK is skipped while it is disabled.
        Parts(dialog).btnCancel->setFocus();
        // Starting from btnCancel makes the first Tab wrap round to the list, so three steps cover
        // the whole circle.
        for (QWidget* next : std::vector<QWidget*>{Parts(dialog).VTS, Parts(dialog).btnRefresh,
                                                   Parts(dialog).btnCancel}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void everyClosingRouteEndsTheProgramWithTheSocketClosed_data() {
        QTest::addColumn<std::function<void(TDialog&)>>("route");
        QTest::newRow("Cancel") << std::function<void(TDialog&)>(
            [](TDialog& dialog) { Parts(dialog).btnCancel->click(); });
        QTest::newRow("Alt+C") << std::function<void(TDialog&)>([](TDialog& dialog) {
            dialog.activateWindow();
            // Shortcuts work only in the active window. A failed check leaves just this lambda, so
            // the window stays open and RunProgram's timer ends the run.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        });
        QTest::newRow("title-bar Close")
            << std::function<void(TDialog&)>([](TDialog& dialog) { dialog.close(); });
    }

    void everyClosingRouteEndsTheProgramWithTheSocketClosed() {
        QFETCH(std::function<void(TDialog&)>, route);
        QCOMPARE(RunProgram(route), 0);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // topLevelWidgets also lists hidden windows, so the dialog must be destroyed, not merely
        // closed.
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return qobject_cast<TDialog*>(w) != nullptr; }));
        // The program's port, which its request came from, is free again: its socket is gone.
        const auto request = Peer.Receive();
        QVERIFY(request);
        wg::TUDPSocket reuse;
        reuse.Bind({{0, 0, 0, 0}, request->From.Port});
    }

    void socketClosesBeforeTheListGoes() {
        auto dialog = std::make_unique<TDialog>(Peer.Endpoint());
        const auto request = Peer.Receive();
        QVERIFY(request);
        const std::uint16_t port = request->From.Port;
        bool portFree = false;
        // The signal comes from within the dialog's destructor, at the moment the list goes; a
        // check after reset() could not tell which went first.
        connect(Parts(*dialog).VTS, &QObject::destroyed, [&] {
            // Bind throws if the port is taken, which leaves portFree false. The exception must be
            // caught here, as leaving a destructor would end the process.
            try {
                wg::TUDPSocket reuse;
                reuse.Bind({{0, 0, 0, 0}, port});
                portFree = true;
            } catch (const wg::ESocketError&) {
            }
        });
        dialog.reset();
        QVERIFY(portFree);
    }

    void socketThatCannotOpenEndsStartupWithExitCodeOne() {
        TModalBoxCatcher catcher;
        int exitCode = 0;
        {
            // Lives only for the run, so the checks below happen after it is gone.
            const TNoFreeDescriptors exhausted(256);
            // Called directly rather than through RunProgram, as no window is expected that a
            // route could close.
            exitCode = RunDiscoveryApplication(*qApp, Peer.Endpoint());
        }
        QCOMPARE(exitCode, 1);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return qobject_cast<TDialog*>(w) != nullptr; }));
        QCOMPARE(catcher.Boxes.size(), 1u);
        // A different title from the box for a failed send, after which the window still opens.
        QCOMPARE(catcher.Boxes[0].Title, QStringLiteral("Application Error"));
        QCOMPARE(catcher.Boxes[0].Text, QStringLiteral("Socket error: Cannot allocate socket."));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
