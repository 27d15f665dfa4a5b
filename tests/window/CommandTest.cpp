#include "DiscoveryApplication.h"
#include "ErrorBoxes.h"
#include "FakeOpener.h"
#include "HostList.h"
#include "HostListModel.h"
#include "LoopbackPeer.h"
#include "ModalBoxCatcher.h"
#include "UdpServer.h"
#include "WrenGateDiscoveryDlg.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>
#include <optional>

using TDialog = TWrenGateDiscoveryDialog;

class CommandTest : public QObject {
    Q_OBJECT

private:
    TLoopbackPeer Peer;
    std::optional<TFakeOpener> Opener;
    std::unique_ptr<TDialog> Dialog;

    wg::TEndpoint Program() const {
        return {TLoopbackPeer::Loopback, Dialog->UDPServer->LocalEndpoint().Port};
    }

    // Three devices answer, from 127.0.0.2, .3 and .4 in that order.
    void FindDevices() {
        for (std::uint8_t n = 2; n <= 4; ++n) {
            wg::TUdpSocket device;
            device.Bind({{127, 0, 0, n}, 0});
            device.SendTo(std::vector<std::byte>(wg::DiscoveryReplySize), Program());
        }
        // Loopback replies take milliseconds; a list that stops short fails at once.
        QTRY_COMPARE_WITH_TIMEOUT(Dialog->Entries->rowCount(), 3, 1000);
    }

    static QUrl AddressOfRow(int row) {
        return QUrl(QStringLiteral("http://127.0.0.%1/").arg(row + 2));
    }

    void ClickRow(int row) {
        const QRect cell = Dialog->VTS->visualRect(Dialog->Entries->index(row, 0));
        QTest::mouseClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The command follows the selection when the event loop next goes idle, so wait in a loop
    // that really blocks.
    bool ConnectBecomes(bool enabled, int timeoutMs = 2000) {
        if (Dialog->actConnect->isEnabled() == enabled)
            return true;
        QSignalSpy changed(Dialog->actConnect, &QAction::enabledChanged);
        return changed.wait(timeoutMs) && Dialog->actConnect->isEnabled() == enabled;
    }

private slots:
    void initTestCase() { DescribeApplication(); }

    void init() {
        Opener.emplace();
        Dialog = std::make_unique<TDialog>(Peer.Endpoint());
        QVERIFY(Peer.Receive());
        Dialog->show();
        Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
    }

    void cleanup() {
        Dialog.reset();
        Opener.reset();
        while (Peer.Receive(std::chrono::milliseconds(0))) {
        }
    }

    void connectNeedsASelectedRow() {
        FindDevices();
        QVERIFY(!Dialog->btnOK->isEnabled());
        QTest::keyClick(Dialog.get(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(!Dialog->btnOK->isDown());
        Dialog->actConnect->trigger();
        ClickRow(1);
        QVERIFY(ConnectBecomes(true));
        QVERIFY(Dialog->btnOK->isEnabled());
        QVERIFY(Dialog->actRefresh->isEnabled());
        Dialog->btnRefresh->click();
        QVERIFY(ConnectBecomes(false));
        QVERIFY(!Dialog->btnOK->isEnabled());
    }

    void enablingWaitsWhileAModalBoxIsOpen() {
        FindDevices();
        QDialog modal(Dialog.get());
        modal.setModal(true);
        modal.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
        Dialog->VTS->selectionModel()->select(Dialog->Entries->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
        QVERIFY(!ConnectBecomes(true, 200));
        modal.close();
        QVERIFY(ConnectBecomes(true));
    }

    void everyWayToConnectOpensTheSelectedRow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Alt+O") << "alt";
        QTest::newRow("plain O on a button") << "plain";
        QTest::newRow("Enter on the focused button") << "enter";
        QTest::newRow("double-click on the row") << "double";
    }

    void everyWayToConnectOpensTheSelectedRow() {
        QFETCH(QString, how);
        FindDevices();
        ClickRow(2);
        QVERIFY(ConnectBecomes(true));
        if (how == "button") {
            QTest::mouseClick(Dialog->btnOK, Qt::LeftButton);
        } else if (how == "alt") {
            QTest::keyClick(Dialog.get(), Qt::Key_O, Qt::AltModifier);
        } else if (how == "plain") {
            Dialog->btnRefresh->setFocus();
            QTest::keyClick(Dialog->btnRefresh, Qt::Key_O);
        } else if (how == "enter") {
            Dialog->btnOK->setFocus();
            QTest::keyClick(Dialog->btnOK, Qt::Key_Return);
        } else {
            const QRect cell = Dialog->VTS->visualRect(Dialog->Entries->index(2, 1));
            QTest::mouseDClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, cell.center());
        }
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(2)});
        QCOMPARE(Dialog->Entries->rowCount(), 3);
    }

    void doubleClickBelowTheRowsOpensThePreviousSelection() {
        FindDevices();
        const QPoint below(30, Dialog->VTS->viewport()->height() - 5);
        QTest::mouseDClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, below);
        ClickRow(1);
        QTest::mouseDClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, below);
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(1)});
    }

    void failedHandOffShowsTheMessageOncePerAttempt_data() {
        QTest::addColumn<std::optional<int>>("openerStatus");
        QTest::newRow("no opener") << std::optional<int>();
        QTest::newRow("the opener finds no browser") << std::optional<int>(4);
    }

    void failedHandOffShowsTheMessageOncePerAttempt() {
        QFETCH(std::optional<int>, openerStatus);
        Opener.reset();
        Opener.emplace(openerStatus);
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        TModalBoxCatcher catcher;
        Dialog->btnOK->click();
        Dialog->btnOK->click();
        QTRY_COMPARE(catcher.Boxes.size(), 2u);
        for (const auto& box : catcher.Boxes) {
            QCOMPARE(box.Title, QStringLiteral("Error"));
            QCOMPARE(box.Text, QStringLiteral("Unable to open the web interface"));
            QCOMPARE(box.Icon, QMessageBox::Critical);
        }
        QCOMPARE(Dialog->Entries->rowCount(), 3);
        QVERIFY(Dialog->isVisible());
    }

    void enterPressesOnlyTheFocusedButtonAndEscDoesNothing() {
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        Dialog->btnRefresh->setFocus();
        QTest::keyClick(Dialog->btnRefresh, Qt::Key_Enter);
        QVERIFY(Peer.Receive());
        QCOMPARE(Dialog->Entries->rowCount(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(Dialog.get(), Qt::Key_Escape);
        QVERIFY(Dialog->isVisible());
        // What opens now is all that was ever opened.
        FindDevices();
        ClickRow(1);
        Dialog->btnOK->click();
        QTRY_COMPARE(Opener->Urls(), QList<QUrl>{AddressOfRow(1)});
    }

    void lettersAreIgnoredWhileTheListHasTheFocus() {
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        QVERIFY(Dialog->VTS->hasFocus());
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_R, Qt::Key_C})
            QTest::keyClick(Dialog->VTS, key);
        QVERIFY(!Peer.Receive(std::chrono::milliseconds(100)));
        QVERIFY(Dialog->isVisible());
        QVERIFY(Opener->Urls().isEmpty());
        Dialog->btnOK->setFocus();
        QTest::keyClick(Dialog->btnOK, Qt::Key_R);
        QVERIFY(Peer.Receive());
    }

    void cancelClosesTheWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "click";
        QTest::newRow("Alt+C") << "alt";
        QTest::newRow("plain C") << "plain";
    }

    void cancelClosesTheWindow() {
        QFETCH(QString, how);
        if (how == "click")
            QTest::mouseClick(Dialog->btnCancel, Qt::LeftButton);
        else if (how == "alt")
            QTest::keyClick(Dialog.get(), Qt::Key_C, Qt::AltModifier);
        else
            QTest::keyClick(Dialog->btnRefresh, Qt::Key_C);
        QTRY_VERIFY(!Dialog->isVisible());
    }

    void refreshTwiceKeepsEveryReplyAfterTheSecondPress() {
        Dialog->btnRefresh->click();
        const auto first = Peer.Receive();
        Dialog->btnRefresh->click();
        const auto second = Peer.Receive();
        QVERIFY(first && second);
        QCOMPARE(first->From.Port, second->From.Port);
        // Answers to both requests arrive after the second press; all of them are kept.
        Peer.Send(first->From, 16, {1, 0, 0, 0});
        Peer.Send(second->From, 16, {2, 0, 0, 0});
        QTRY_COMPARE(Dialog->Entries->rowCount(), 2);
        QCOMPARE(Dialog->Entries->Entry(0).Version, "WrenGate v1.0.0.0");
    }
};

QTEST_MAIN(CommandTest)
#include "CommandTest.moc"
