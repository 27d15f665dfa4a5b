#include "ErrorBoxes.h"
#include "HostList.h"
#include "HostListModel.h"
#include "LoopbackPeer.h"
#include "ModalBoxCatcher.h"
#include "OpenedUrls.h"
#include "UdpServer.h"
#include "WrenGateDiscoveryDlg.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

using TDialog = TWrenGateDiscoveryDialog;

class CommandTest : public QObject {
    Q_OBJECT

private:
    TLoopbackPeer Peer;
    TOpenedUrls Opened;
    std::unique_ptr<TDialog> Dialog;

    wg::TEndpoint Program() const {
        return {TLoopbackPeer::Loopback, Dialog->UDPServer->LocalEndpoint().Port};
    }

    // Three devices answer; they all come from loopback, so their versions tell them apart.
    void FindDevices() {
        for (std::uint8_t n = 1; n <= 3; ++n)
            Peer.Send(Program(), 16, {n, 0, 0, 0});
        QTRY_COMPARE(Dialog->Entries->rowCount(), 3);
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

    const QUrl Expected{QStringLiteral("http://127.0.0.1/")};

private slots:
    void initTestCase() { QApplication::setApplicationName(ApplicationTitle); }

    void init() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &Opened, "Open");
        Opened.Urls.clear();
        Dialog = std::make_unique<TDialog>(Peer.Endpoint());
        QVERIFY(Peer.Receive());
        Dialog->show();
        Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
    }

    void cleanup() {
        Dialog.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        while (Peer.Receive(std::chrono::milliseconds(0))) {
        }
    }

    void connectNeedsASelectedRow() {
        FindDevices();
        QVERIFY(!Dialog->btnOK->isEnabled());
        QTest::keyClick(Dialog.get(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(!Dialog->btnOK->isDown());
        Dialog->actConnect->trigger();
        QVERIFY(Opened.Urls.isEmpty());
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
        // An accelerator presses the button visibly, so its click comes a moment later.
        QTRY_COMPARE(Opened.Urls, QList<QUrl>{Expected});
        QCOMPARE(Dialog->Entries->rowCount(), 3);
    }

    void doubleClickBelowTheRowsOpensThePreviousSelection() {
        FindDevices();
        const QPoint below(30, Dialog->VTS->viewport()->height() - 5);
        QTest::mouseDClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(Opened.Urls.isEmpty());
        ClickRow(0);
        QTest::mouseDClick(Dialog->VTS->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(Opened.Urls, QList<QUrl>{Expected});
    }

    void failedHandOffShowsTheMessageOncePerAttempt() {
        // Without a handler the offscreen platform has no browser, so opening fails.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        TModalBoxCatcher catcher;
        Dialog->btnOK->click();
        Dialog->btnOK->click();
        QCOMPARE(catcher.Boxes.size(), 2u);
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
        QVERIFY(Opened.Urls.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(Dialog.get(), Qt::Key_Escape);
        QVERIFY(Dialog->isVisible());
    }

    void lettersAreIgnoredWhileTheListHasTheFocus() {
        FindDevices();
        ClickRow(0);
        QVERIFY(ConnectBecomes(true));
        QVERIFY(Dialog->VTS->hasFocus());
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_R, Qt::Key_C})
            QTest::keyClick(Dialog->VTS, key);
        QVERIFY(Opened.Urls.isEmpty());
        QVERIFY(!Peer.Receive(std::chrono::milliseconds(100)));
        QVERIFY(Dialog->isVisible());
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
