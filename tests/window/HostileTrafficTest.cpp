// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DialogParts.h"
#include "FakeOpener.h"
#include "LoopbackPeer.h"
#include "window/DiscoveryApplication.h"
#include "window/ErrorBoxes.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/UDPServer.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <thread>

// Garbage of every size from many senders, mixed with valid replies from three devices.
class HostileTrafficTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const auto reason = PrepareLoopbackWindowTests())
            QSKIP(reason->c_str());
    }

    // A shown window whose request goes to a peer on loopback.
    void init() {
        Dialog = std::make_unique<TWrenGateDiscoveryDialog>(Peer.Endpoint());
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog.get()));
        const auto request = Peer.Receive();
        QVERIFY(request);
        Program = request->From;
    }

    void cleanup() { Dialog.reset(); }

    void onlyTheValidRepliesAppearInTheirOrder() {
        constexpr int Replies = 1000;
        constexpr int GarbagePerReply = 10;

        std::vector<std::unique_ptr<wg::TUDPSocket>> devices;
        for (std::uint8_t last = 2; last <= 4; ++last) {
            devices.push_back(std::make_unique<wg::TUDPSocket>());
            devices.back()->Bind({{127, 0, 0, last}, 0});
        }
        wg::TUDPSocket hostile;
        hostile.Bind({{127, 0, 0, 9}, 0});

        int ticks = 0;
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
        heartbeat.start(1);

        std::mt19937 random(20261215);
        std::uniform_int_distribution<int> size(0, 9000);
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<wg::TDiscoveryEntry> expected;
        for (int n = 0; n < Replies; ++n) {
            for (int g = 0; g < GarbagePerReply; ++g) {
                int length = n == 0 ? 8192 + g % 2 : size(random);
                if (length == static_cast<int>(wg::DiscoveryReplySize))
                    ++length; // 16 bytes would be a valid reply
                std::vector<std::byte> garbage(static_cast<std::size_t>(length));
                for (std::byte& b : garbage)
                    b = std::byte(byte(random));
                hostile.SendTo(garbage, Program);
            }
            // Addresses and a web address in the bytes that are not read must change nothing.
            std::array<std::byte, 16> reply{};
            const std::string_view decoy = "10.6.6.6http://x";
            for (std::size_t i = 0; i < reply.size(); ++i)
                reply[i] = std::byte(decoy[i]);
            wg::TVersion version{};
            for (std::size_t i = 0; i < version.size(); ++i) {
                version[i] = static_cast<std::uint8_t>(byte(random));
                reply[8 + i] = std::byte{version[i]};
            }
            const std::size_t device = static_cast<std::size_t>(n) % devices.size();
            devices[device]->SendTo(reply, Program);
            expected.push_back({"127.0.0." + std::to_string(device + 2), wg::VersionText(version)});
            // Each round waits for its reply, so the system's receive queue never overflows.
            if (Parts(*Dialog).EntryList->rowCount() < n + 1) {
                QSignalSpy inserted(Parts(*Dialog).EntryList, &QAbstractItemModel::rowsInserted);
                QVERIFY(inserted.wait(5000));
            }
            QCOMPARE(Parts(*Dialog).EntryList->rowCount(), n + 1);
        }
        for (int row = 0; row < Replies; ++row)
            QCOMPARE(Parts(*Dialog).EntryList->Entry(row), expected[static_cast<std::size_t>(row)]);
        QVERIFY(ticks > 0);

        const TFakeOpener opener;
        QTest::keyClick(Parts(*Dialog).VTS, Qt::Key_End);
        QApplication::processEvents();
        QTest::mouseDClick(
            Parts(*Dialog).VTS->viewport(), Qt::LeftButton, {},
            Parts(*Dialog).VTS->visualRect(Parts(*Dialog).VTS->currentIndex()).center());
        const QString only = QString::fromStdString("http://" + expected.back().Host + "/");
        QTRY_COMPARE(opener.Urls(), QList<QUrl>{QUrl(only)});
    }

    // Replies coming faster than the window takes them reach the list a display frame apart, so
    // that a flood leaves the processor to the listener.
    void aFloodIsDeliveredAFrameApart() {
        using namespace std::chrono;
        constexpr std::uint32_t Replies = 100'000;
        // The reply's number in its version bytes, most significant first.
        const auto numbered = [](std::uint32_t n) {
            return wg::TVersion{static_cast<std::uint8_t>(n >> 24),
                                static_cast<std::uint8_t>(n >> 16),
                                static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        };
        std::vector<steady_clock::time_point> deliveries;
        connect(Parts(*Dialog).EntryList, &QAbstractItemModel::rowsInserted,
                [&] { deliveries.push_back(steady_clock::now()); });

        // As fast as the device can send: faster than the listener receives, so the system's
        // queue is never empty (and drops some) until the flood ends.
        std::atomic<bool> sent = false;
        std::jthread flood([&] {
            wg::TUDPSocket device;
            device.Bind({{127, 0, 0, 2}, 0});
            for (std::uint32_t n = 0; n < Replies; ++n)
                device.SendTo(wg::EncodeReply(numbered(n), wg::DiscoveryReplySize), Program);
            sent = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(sent, 10000);
        // Then one more reply at a time until one shows last, so that the flood has been taken:
        // the system may drop one while its queue is still full.
        const auto afterTheFloodShownLast = [&] {
            const int rows = Parts(*Dialog).EntryList->rowCount();
            return rows > 0 &&
                   Parts(*Dialog).EntryList->Reply(rows - 1).Version >= numbered(Replies);
        };
        for (std::uint32_t after = Replies; after < Replies + 50; ++after) {
            Peer.Send(Program, wg::DiscoveryReplySize, numbered(after));
            if (QTest::qWaitFor(afterTheFloodShownLast, 1000))
                break;
        }
        QVERIFY(afterTheFloodShownLast());

        // A delivery comes at once only after one of a single entry that left nothing waiting; in
        // a flood that is rare, so nearly every delivery is a frame after the one before.
        const auto span = deliveries.back() - deliveries.front();
        const auto framesInSpan = static_cast<std::size_t>(span / wg::TReplyDelivery::Interval);
        QVERIFY2(deliveries.size() <= framesInSpan + 4,
                 qPrintable(QStringLiteral("%1 deliveries in %2 ms")
                                .arg(deliveries.size())
                                .arg(duration_cast<milliseconds>(span).count())));
    }

    // Close ends deliveries at once: replies that arrived before it and still wait for the UI
    // thread are never delivered. How many may wait, and what is dropped beyond, is the
    // delivery's own rule and tested there.
    void nothingThatWaitsIsDeliveredAfterClose() {
        TUDPServer server(Peer.Endpoint(), THostListModel::DefaultCapacity, nullptr);
        server.Open();
        const std::optional<wg::TEndpoint> to = ProgramOf(server);
        QVERIFY(to);
        QSignalSpy delivered(&server, &TUDPServer::RepliesReceived);
        Peer.Send(*to, wg::DiscoveryReplySize, {0, 0, 0, 1});
        QTRY_COMPARE(delivered.count(), 1);

        for (std::uint8_t n = 2; n <= 4; ++n)
            Peer.Send(*to, wg::DiscoveryReplySize, {0, 0, 0, n});
        // Without running the event loop, as a busy UI thread: the listener takes them meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Close();
        QTest::qWait(100);
        QCOMPARE(delivered.count(), 1);
    }

    // A reply that comes alone, right after a delivery of one, is delivered at once: only a
    // flood waits for the next display frame. Only posted calls are run here, never timers, so
    // a reply held for a frame would never come.
    void aLoneReplyIsDeliveredAtOnce() {
        TUDPServer server(Peer.Endpoint(), THostListModel::DefaultCapacity, nullptr);
        server.Open();
        const std::optional<wg::TEndpoint> to = ProgramOf(server);
        QVERIFY(to);
        QSignalSpy delivered(&server, &TUDPServer::RepliesReceived);
        const auto deliveredBy = [&](int count) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (delivered.count() < count && std::chrono::steady_clock::now() < deadline) {
                QCoreApplication::sendPostedEvents(&server, QEvent::MetaCall);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return delivered.count() == count;
        };
        for (std::uint8_t n = 1; n <= 3; ++n) {
            Peer.Send(*to, wg::DiscoveryReplySize, {0, 0, 0, n});
            QVERIFY2(deliveredBy(n), qPrintable(QStringLiteral("reply %1").arg(n)));
        }
    }

private:
    // Where a server's answers go: where its request comes from.
    std::optional<wg::TEndpoint> ProgramOf(TUDPServer& server) {
        server.SendRequest();
        const auto request = Peer.Receive();
        return request ? std::optional(request->From) : std::nullopt;
    }

    TLoopbackPeer Peer;
    std::unique_ptr<TWrenGateDiscoveryDialog> Dialog;
    wg::TEndpoint Program;
};

QTEST_MAIN(HostileTrafficTest)
#include "HostileTrafficTest.moc"
