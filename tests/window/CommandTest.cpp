// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DialogParts.h"
#include "FakeOpener.h"
#include "LoopbackPeer.h"
#include "ModalBoxCatcher.h"
#include "window/DiscoveryApplication.h"
#include "window/ErrorBoxes.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

using TDialog = TWrenGateDiscoveryDialog;
// What a row of a table does to the window, as a user would.
using TAction = std::function<void(TDialog&)>;
// QTest passes a data column through Qt's metatype system, so the std::function type has to be
// declared here before addColumn and QFETCH can carry it from the tables to the tests.
Q_DECLARE_METATYPE(TAction)

class CommandTest : public QObject {
    Q_OBJECT

private:
    // One peer serves the whole class: init() hands its endpoint to each new window, and cleanup()
    // empties it for the next.
    TLoopbackPeer Peer;
    // One at a time: each puts back the PATH it found.
    std::unique_ptr<TFakeOpener> Opener;
    std::unique_ptr<TDialog> Dialog;
    // Where the window's requests come from, so where its answers go.
    wg::TEndpoint Program;

    // Three devices answer, from 127.0.0.2, .3 and .4 in that order.
    void FindDevices() {
        // Each device has its own socket bound to its own loopback address, because the list shows
        // the address a reply came from. Port 0 lets the system pick a free one. Program must
        // already be set, which init() does.
        for (std::uint8_t n = 2; n <= 4; ++n) {
            wg::TUDPSocket device;
            device.Bind({{127, 0, 0, n}, 0});
            device.SendTo(std::vector<std::byte>(wg::DiscoveryReplySize), Program);
        }
        // Loopback replies take milliseconds; a list that stops short fails at once.
        QTRY_COMPARE_WITH_TIMEOUT(Parts(*Dialog).EntryList->rowCount(), 3, 1000);
    }

    static QUrl AddressOfRow(int row) {
        return QUrl(QStringLiteral("http://127.0.0.%1/").arg(row + 2));
    }

    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself, which would shift it by the header.
    void ClickRow(int row) {
        const QRect cell = Parts(*Dialog).VTS->visualRect(Parts(*Dialog).EntryList->index(row, 0));
        QTest::mouseClick(Parts(*Dialog).VTS->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The command follows the selection when the event loop next goes idle, so wait in a loop
    // that really blocks.
    bool ConnectBecomes(bool enabled, int timeoutMs = 2000) {
        // If the state is already the wanted one, no change signal will come and waiting for it
        // would fail at the timeout.
        if (Parts(*Dialog).actConnect->isEnabled() == enabled)
            return true;
        QSignalSpy changed(Parts(*Dialog).actConnect, &QAction::enabledChanged);
        // The signal also fires for a change the other way, so the state is read again after the
        // wait.
        return changed.wait(timeoutMs) && Parts(*Dialog).actConnect->isEnabled() == enabled;
    }

private slots:
    // A skip in initTestCase() skips the whole class, so a machine that cannot run loopback
    // windows reports the reason instead of failures.
    void initTestCase() {
        if (const auto reason = PrepareLoopbackWindowTests())
            QSKIP(reason->c_str());
    }

    // The opener goes first, so PATH already holds nothing but the fake by the time a window
    // exists. The window sends a request on its own as it is built, and the sender of that request
    // becomes Program, the place FindDevices() answers to.
    void init() {
        Opener = std::make_unique<TFakeOpener>();
        Dialog = std::make_unique<TDialog>(Peer.Endpoint());
        const auto request = Peer.Receive();
        QVERIFY(request);
        Program = request->From;
        Dialog->show();
        Dialog->activateWindow();
        // Key clicks and focus checks depend on the window being active, so no test starts before
        // it is.
        QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
    }

    // The window goes before the opener that restores PATH. Requests still queued at the peer are
    // then drained, or the next init() would take one for its own and send replies to a window
    // that is gone.
    void cleanup() {
        Dialog.reset();
        Opener.reset();
        while (Peer.Receive(std::chrono::milliseconds(0))) {
        }
    }

    void connectNeedsASelectedRow() {
        FindDevices();
        QVERIFY(!Parts(*Dialog).btnOK->isEnabled());
        // The mnemonic of a disabled button must not even press it down.
        QTest::keyClick(Dialog.get(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(!Parts(*Dialog).btnOK->isDown());
        Parts(*Dialog).actConnect->trigger();
        ClickRow(1);
        QVERIFY(ConnectBecomes(true));
        QVERIFY(Parts(*Dialog).btnOK->isEnabled());
        QVERIFY(Parts(*Dialog).actRefresh->isEnabled());
        // Refreshing empties the list and the selection with it, so the command has to go back to
        // disabled without any click from the user.
        Parts(*Dialog).btnRefresh->click();
        QVERIFY(ConnectBecomes(false));
        QVERIFY(!Parts(*Dialog).btnOK->isEnabled());
    }

    // The row is selected through the selection model while a modal box is up. The command must
    // stay disabled for the 200 ms waited, then become enabled once the box closes, with no second
    // selection.
    void enablingWaitsWhileAModalBoxIsOpen() {
        FindDevices();
        QDialog modal(Dialog.get());
        modal.setModal(true);
        modal.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
        Parts(*Dialog).VTS->selectionModel()->select(Parts(*Dialog).EntryList->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
        QVERIFY(!ConnectBecomes(true, 200));
        modal.close();
        QVERIFY(ConnectBecomes(true));
    }

    // The actions that name a row use row 2, the one the test selects beforehand. The others rely
    // on that selection alone.
    void everyWayToConnectOpensTheSelectedRow_data() {
        QTest::addColumn<TAction>("act");
        QTest::newRow("button") << TAction(
            [](TDialog& dialog) { QTest::mouseClick(Parts(dialog).btnOK, Qt::LeftButton); });
        QTest::newRow("Alt+O") << TAction(
            [](TDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier); });
        // The focus is on Refresh, so it is the letter that has to choose Open, not the focused
        // button.
        QTest::newRow("plain O on a button") << TAction([](TDialog& dialog) {
            Parts(dialog).btnRefresh->setFocus();
            QTest::keyClick(Parts(dialog).btnRefresh, Qt::Key_O);
        });
        QTest::newRow("Enter on the focused button") << TAction([](TDialog& dialog) {
            Parts(dialog).btnOK->setFocus();
            QTest::keyClick(Parts(dialog).btnOK, Qt::Key_Return);
        });
        QTest::newRow("Enter in the list")
            << TAction([](TDialog& dialog) { QTest::keyClick(Parts(dialog).VTS, Qt::Key_Return); });
        QTest::newRow("keypad Enter in the list") << TAction([](TDialog& dialog) {
            QTest::keyClick(Parts(dialog).VTS, Qt::Key_Enter, Qt::KeypadModifier);
        });
        // Column 1 is hit here, whereas ClickRow() uses column 0: either cell of a row must count
        // as the row.
        QTest::newRow("double-click on the row") << TAction([](TDialog& dialog) {
            const QRect cell = Parts(dialog).VTS->visualRect(Parts(dialog).EntryList->index(2, 1));
            QTest::mouseDClick(Parts(dialog).VTS->viewport(), Qt::LeftButton, {}, cell.center());
        });
    }

    void everyWayToConnectOpensTheSelectedRow() {
        QFETCH(TAction, act);
        FindDevices();
        ClickRow(2);
        QVERIFY(ConnectBecomes(true));
        act(*Dialog);
        // The opener is a separate process that appends to a log, so the address appears some time
        // after the action and has to be polled for.
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(2)});
        QCOMPARE(Parts(*Dialog).EntryList->rowCount(), 3);
    }

    void askingToOpenWithoutARowOpensNothingUntilOneIsSelected_data() {
        QTest::addColumn<TAction>("act");
        // Five pixels above the viewport's bottom is well below the three rows.
        QTest::newRow("double-click below the rows") << TAction([](TDialog& dialog) {
            const QPoint below(30, Parts(dialog).VTS->viewport()->height() - 5);
            QTest::mouseDClick(Parts(dialog).VTS->viewport(), Qt::LeftButton, {}, below);
        });
        QTest::newRow("Enter in the list")
            << TAction([](TDialog& dialog) { QTest::keyClick(Parts(dialog).VTS, Qt::Key_Return); });
    }

    void askingToOpenWithoutARowOpensNothingUntilOneIsSelected() {
        QFETCH(TAction, act);
        FindDevices();
        act(*Dialog);
        ClickRow(1);
        act(*Dialog);
        // What opens now is all that was ever opened.
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(1)});
    }

    // An empty status leaves PATH without an opener, so starting it fails. Status 4 lets it start
    // and record the address, but exit with a failure. Both must lead to the same message.
    void failedHandOffShowsTheMessageOncePerAttempt_data() {
        QTest::addColumn<std::optional<int>>("openerStatus");
        QTest::newRow("no opener") << std::optional<int>();
        QTest::newRow("the opener finds no browser") << std::optional<int>(4);
    }

    void failedHandOffShowsTheMessageOncePerAttempt() {
        QFETCH(std::optional<int>, openerStatus);
        // The old opener must restore PATH before the new one saves it. Assigning over it would
        // build the new one first, and the old destructor would then take the new folder off PATH
        // again.
        Opener.reset();
        Opener = std::make_unique<TFakeOpener>(openerStatus);
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        TModalBoxCatcher catcher;
        // Two clicks are two attempts, and each has to bring its own box.
        Parts(*Dialog).btnOK->click();
        Parts(*Dialog).btnOK->click();
        QTRY_COMPARE(catcher.Boxes.size(), 2u);
        for (const auto& box : catcher.Boxes) {
            QCOMPARE(box.Title, QStringLiteral("Error"));
            QCOMPARE(box.Text, QStringLiteral("Unable to open the web interface"));
            QCOMPARE(box.Icon, QMessageBox::Critical);
        }
        QCOMPARE(Parts(*Dialog).EntryList->rowCount(), 3);
        QVERIFY(Dialog->isVisible());
    }

    // Row 0 is selected while Refresh has the focus, so an Enter that went to a default button
    // would open 127.0.0.2. The later comparison with row 1 alone would then fail.
    void enterPressesOnlyTheFocusedButtonAndEscDoesNothing() {
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        Parts(*Dialog).btnRefresh->setFocus();
        QTest::keyClick(Parts(*Dialog).btnRefresh, Qt::Key_Enter);
        QVERIFY(Peer.Receive());
        QCOMPARE(Parts(*Dialog).EntryList->rowCount(), 0);
        // Escape goes to whatever holds the focus after the refresh and to the window itself,
        // since a plain QDialog closes on it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(Dialog.get(), Qt::Key_Escape);
        QVERIFY(Dialog->isVisible());
        // What opens now is all that was ever opened.
        FindDevices();
        ClickRow(1);
        Parts(*Dialog).btnOK->click();
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(1)});
    }

    void refreshFromTheFocusedOpenButtonLeavesTheFocusInTheList_data() {
        QTest::addColumn<TAction>("refresh");
        QTest::newRow("Alt+R") << TAction([](TDialog& dialog) {
            QTest::keyClick(Parts(dialog).btnOK, Qt::Key_R, Qt::AltModifier);
        });
        QTest::newRow("plain R") << TAction(
            [](TDialog& dialog) { QTest::keyClick(Parts(dialog).btnOK, Qt::Key_R); });
    }

    // The emptied list disables the focused button; the next control in the tab order is Cancel,
    // where the user's next Enter would end the program.
    void refreshFromTheFocusedOpenButtonLeavesTheFocusInTheList() {
        QFETCH(TAction, refresh);
        FindDevices();
        ClickRow(1);
        QVERIFY(ConnectBecomes(true));
        Parts(*Dialog).btnOK->setFocus();
        // The case depends on the focus being on the button about to be disabled, so that is
        // checked first.
        QVERIFY(Parts(*Dialog).btnOK->hasFocus());
        refresh(*Dialog);
        // A mnemonic animates the press, and clicks a moment later.
        QTRY_COMPARE(Parts(*Dialog).EntryList->rowCount(), 0);
        QVERIFY(Peer.Receive());
        QVERIFY(ConnectBecomes(false));
        QCOMPARE(QApplication::focusWidget(), Parts(*Dialog).VTS);
    }

    // A row is selected, so all three letters would have an enabled button to press: O would open,
    // R would send a request and C would close the window. The same R on a button then does
    // refresh, which shows that the list's focus made the difference.
    void lettersAreIgnoredWhileTheListHasTheFocus() {
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        QVERIFY(Parts(*Dialog).VTS->hasFocus());
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_R, Qt::Key_C})
            QTest::keyClick(Parts(*Dialog).VTS, key);
        QVERIFY(!Peer.Receive(std::chrono::milliseconds(100)));
        QVERIFY(Dialog->isVisible());
        QVERIFY(Opener->Urls().isEmpty());
        Parts(*Dialog).btnOK->setFocus();
        QTest::keyClick(Parts(*Dialog).btnOK, Qt::Key_R);
        QVERIFY(Peer.Receive());
    }

    void cancelClosesTheWindow_data() {
        QTest::addColumn<TAction>("act");
        QTest::newRow("Cancel") << TAction(
            [](TDialog& dialog) { QTest::mouseClick(Parts(dialog).btnCancel, Qt::LeftButton); });
        QTest::newRow("Alt+C") << TAction(
            [](TDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier); });
        QTest::newRow("plain C") << TAction(
            [](TDialog& dialog) { QTest::keyClick(Parts(dialog).btnRefresh, Qt::Key_C); });
    }

    void cancelClosesTheWindow() {
        QFETCH(TAction, act);
        act(*Dialog);
        // Polled, because a mnemonic clicks its button a moment after the key.
        QTRY_VERIFY(!Dialog->isVisible());
    }

    // Beside Refresh, for every user to see: the count as it is, whole as the accessible name,
    // cut with "..." where the band is narrow.
    void theCountShowsAndFollowsRefresh() {
        auto* count = Dialog->findChild<QLabel*>(QStringLiteral("CountText"));
        QVERIFY(count);
        count->setFixedWidth(300);
        FindDevices();
        QTRY_COMPARE(count->text(), QStringLiteral("3 devices"));
        QCOMPARE(count->accessibleName(), QStringLiteral("3 devices"));
        Parts(*Dialog).btnRefresh->click();
        QCOMPARE(count->text(), QStringLiteral("No devices"));
        QVERIFY(Peer.Receive());
        count->setFixedWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("No d...")));
        QTRY_COMPARE(count->text(), QStringLiteral("No d..."));
        QCOMPARE(count->accessibleName(), QStringLiteral("No devices"));
    }

    void refreshTwiceKeepsEveryReplyAfterTheSecondPress() {
        Parts(*Dialog).btnRefresh->click();
        const auto first = Peer.Receive();
        Parts(*Dialog).btnRefresh->click();
        const auto second = Peer.Receive();
        QVERIFY(first && second);
        // Both requests must leave from one port. A new socket for the second would lose the late
        // answers to the first.
        QCOMPARE(first->From.Port, second->From.Port);
        // Answers to both requests arrive after the second press; all of them are kept.
        Peer.Send(first->From, 16, {1, 0, 0, 0});
        Peer.Send(second->From, 16, {2, 0, 0, 0});
        QTRY_COMPARE(Parts(*Dialog).EntryList->rowCount(), 2);
        QCOMPARE(Parts(*Dialog).EntryList->Entry(0).Version, "WrenGate v1.0.0.0");
    }
};

QTEST_MAIN(CommandTest)
#include "CommandTest.moc"
