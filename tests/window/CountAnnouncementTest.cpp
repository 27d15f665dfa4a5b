// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/CountAnnouncement.h"
#include "window/DiscoveryApplication.h"
#include "window/HostList.h"
#include "window/HostListModel.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

namespace {

struct TSaid {
    qint64 AtMs;
    QString Text;
};

// What the count announcement says, as a screen reader hears it: each time it shows itself,
// which is when Qt tells the reader.
class TListener : public QObject {
public:
    std::vector<TSaid> Said;
    QElapsedTimer Clock;

    TListener() { Clock.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            Said.push_back({Clock.elapsed(), static_cast<QWidget*>(watched)->accessibleName()});
        return false;
    }
};

} // namespace

// The list's count said to a screen reader whichever control has the focus.
class CountAnnouncementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> Window;
    THostListModel* Entries = nullptr;
    std::unique_ptr<TListener> Reader;
    int Next = 1;

    void AddDevices(int count) {
        std::vector<wg::TDeviceReply> replies;
        for (int n = 0; n < count; ++n, ++Next)
            replies.push_back(
                {{10, 0, static_cast<std::uint8_t>(Next >> 8), static_cast<std::uint8_t>(Next)},
                 {1, 0, 0, 0}});
        Entries->Append(replies);
    }

    QStringList Texts() const {
        QStringList texts;
        for (const TSaid& said : Reader->Said)
            texts << said.Text;
        return texts;
    }

private slots:
    void initTestCase() { DescribeApplication(); }

    void init() {
        Window = std::make_unique<QWidget>();
        Entries = new THostListModel(Window.get());
        new THostList(Entries, {QIcon(QStringLiteral(":/wrengate/house.svg"))}, Window.get());
        Window->show();
        // The list gets the focus as the window becomes active, and the reader reads the count
        // with it; what is said is what comes after.
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        Reader = std::make_unique<TListener>();
        auto* announcement = Window->findChild<TCountAnnouncement*>();
        QVERIFY(announcement);
        announcement->installEventFilter(Reader.get());
    }

    void cleanup() {
        Window.reset();
        Reader.reset();
    }

    void arrivalsAreSaidOnceTheCountSettles() {
        AddDevices(1);
        QTest::qWait(50);
        AddDevices(2);
        QTRY_COMPARE(Texts(), QStringList{QStringLiteral("3 devices")});
        QTest::qWait(2 * wg::TCountAnnouncementSchedule::Settle.count());
        QCOMPARE(Texts(), QStringList{QStringLiteral("3 devices")});
    }

    void emptyingIsSaidAtOnceAndThenTheNewCount() {
        AddDevices(3);
        QTRY_COMPARE(Reader->Said.size(), 1u);
        Entries->Clear();
        QCOMPARE(Texts().last(), QStringLiteral("No devices"));
        AddDevices(2);
        QTRY_COMPARE(Texts(),
                     (QStringList{QStringLiteral("3 devices"), QStringLiteral("No devices"),
                                  QStringLiteral("2 devices")}));
    }

    void aCountThatKeepsChangingIsSaidAtMostOnceASecond() {
        const std::vector<TSaid>& said = Reader->Said;
        QElapsedTimer flood;
        flood.start();
        while (said.size() < 2 && flood.elapsed() < 20'000) {
            AddDevices(1);
            QTest::qWait(20);
        }
        QCOMPARE(said.size(), 2u);
        // Coarse timers may fire up to a twentieth early.
        const qint64 apart = said[1].AtMs - said[0].AtMs;
        QVERIFY2(apart >= wg::TCountAnnouncementSchedule::MostWaiting.count() * 19 / 20,
                 qPrintable(QStringLiteral("%1 ms apart").arg(apart)));
    }
};

QTEST_MAIN(CountAnnouncementTest)
#include "CountAnnouncementTest.moc"
