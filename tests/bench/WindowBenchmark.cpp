// The running window under load: how fast flooded replies become rows against a bare receive
// loop, how long the event loop stalls meanwhile, a burst from ten devices at once, and the
// memory a row takes. Prints figures; asserts nothing.
//
//   window_benchmark [--replies N]

#include "BenchSupport.h"

#include "ErrorBoxes.h"
#include "HostListModel.h"
#include "UdpServer.h"
#include "WrenGateDiscoveryDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace bench;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Watches the window's rows and its event loop while traffic comes in.
struct TWatch {
    // Counts rows, not insert signals, so that the rate can be set against the replies of the bare
    // loop.
    TArrivals Rows;
    // The widest gap between two heartbeats. The timer's own 1 ms is part of it, so an idle loop
    // does not read zero.
    Clock::duration LongestStall{};

    // Runs the event loop until no row has come for 300 ms.
    void RunUntilQuiet(TWrenGateDiscoveryDialog& dialog) {
        QMetaObject::Connection counting =
            QObject::connect(dialog.Entries, &QAbstractItemModel::rowsInserted,
                             [this](const QModelIndex&, int first, int last) {
                                 // One signal can announce a batch, with both ends included: first
                                 // 0 and last 499 add 500 rows.
                                 for (int n = first; n <= last; ++n)
                                     Rows.Add();
                             });
        Clock::time_point lastBeat = Clock::now();
        QTimer heartbeat;
        heartbeat.setInterval(1);
        // While a slot or a batch of inserts holds the event loop, this timer cannot fire, so the
        // gap to the previous beat grows by as long as the loop was held.
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            LongestStall = std::max(LongestStall, now - lastBeat);
            lastBeat = now;
        });
        heartbeat.start();
        QEventLoop loop;
        std::size_t seen = 0;
        QTimer quiet;
        // Each tick compares the count with that of the tick before. A last row at 650 ms is
        // noticed at 900 ms and the loop ends at 1200 ms. With no row at all the first tick ends
        // it, since the count is still 0.
        QObject::connect(&quiet, &QTimer::timeout, [&] {
            if (Rows.Count == seen)
                loop.quit();
            seen = Rows.Count;
        });
        quiet.start(300);
        loop.exec();
        // The connection captures this watch while the dialog lives on. Left in place, it would go
        // on adding the burst's rows to the flood's count, or outlive the watch.
        QObject::disconnect(counting);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 100000;
    // Options come in pairs, so a last option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--replies") == 0)
            count = std::stoul(argv[i + 1]);
    // Has to come before QApplication, which picks its platform when constructed. A platform the
    // caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);

    // Port 0 lets the system pick a free port; the dialog is given the endpoint that came of it.
    wg::TUdpSocket requests;
    requests.Bind({Loopback, 0});
    TWrenGateDiscoveryDialog dialog(requests.LocalEndpoint());
    dialog.show();
    QApplication::processEvents();
    const wg::TEndpoint program{Loopback, dialog.UDPServer->LocalEndpoint().Port};

    const TArrivals bare = ThroughBareLoop(count);

    TWatch flood;
    // The flood needs its own thread because RunUntilQuiet keeps this one busy with the event
    // loop. The join keeps the captured references valid until the sender is done.
    std::thread sender([&] { Flood(program, count); });
    flood.RunUntilQuiet(dialog);
    sender.join();

    dialog.StartSearch();
    TWatch burst;
    constexpr int Devices = 10;
    constexpr int PerDevice = 500;
    const auto burstStart = Clock::now();
    std::vector<std::thread> devices;
    for (int d = 0; d < Devices; ++d)
        devices.emplace_back([&, d] {
            wg::TUdpSocket device;
            device.Bind({{127, 0, 0, static_cast<std::uint8_t>(2 + d)}, 0});
            const std::array<std::byte, wg::DiscoveryReplySize> reply{};
            for (int n = 0; n < PerDevice; ++n)
                device.SendTo(reply, program);
        });
    burst.RunUntilQuiet(dialog);
    for (std::thread& device : devices)
        device.join();

    dialog.StartSearch();
    QApplication::processEvents();
    // Taken after pending events have run, so that work left over from the new search is not
    // charged to the rows.
    const long emptyResident = ResidentBytes();
    constexpr int MemoryRows = 100000;
    std::vector<wg::TDiscoveryEntry> entries;
    for (int n = 0; n < MemoryRows; ++n)
        entries.push_back(
            {"192.168." + std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255),
             "WrenGate v1.2." + std::to_string(n & 255) + ".0"});
    dialog.EntrySink(entries);
    QApplication::processEvents();
    // Clearing alone keeps the vector's storage, which would then count as memory of the window's
    // rows.
    entries.clear();
    entries.shrink_to_fit();
    const double perRow = static_cast<double>(ResidentBytes() - emptyResident) / MemoryRows;

    std::printf("flood                     %zu replies of 16 bytes on loopback\n", count);
    std::printf("bare receive loop         %.0f replies/s (%.0f %% arrived)\n", bare.PerSecond(),
                100.0 * bare.Count / count);
    std::printf("rows in the window        %.0f rows/s (%.0f %% arrived)\n", flood.Rows.PerSecond(),
                100.0 * flood.Rows.Count / count);
    std::printf("window / bare loop        %.2f\n",
                bare.PerSecond() > 0 ? flood.Rows.PerSecond() / bare.PerSecond() : 0.0);
    std::printf("longest event-loop stall  %.1f ms during the flood\n",
                Milliseconds(flood.LongestStall));
    std::printf("burst                     %d devices x %d replies: %zu rows, last row %.1f ms "
                "after the first send\n",
                Devices, PerDevice, burst.Rows.Count, Milliseconds(burst.Rows.Last - burstStart));
    std::printf("memory per row            %.0f bytes (%d rows over the empty window)\n", perRow,
                MemoryRows);
    return 0;
}
