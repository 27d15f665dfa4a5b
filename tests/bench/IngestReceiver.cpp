// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// One receiver of the lab ingest benchmark, run on the desk host: sends one discovery request to
// the broadcast address and counts the replies that come back until none has come for a while.
// "bare" is the least any program can do, a blocking recvfrom loop; "floor" is the least a
// listener of the discovery socket's shape can do: wait until the socket is readable (so that it
// can be told to stop), then take one datagram; "batch" is the least a listener of the discovery
// socket's present shape can do: wait, then take all that waits in one call; each of these asks
// for the receive queue the program asks for. "listener" is the discovery socket; "window"
// counts the rows that reach the running window's host list and, with --stalls, times the longest
// stall of its event loop (offscreen unless QT_QPA_PLATFORM names a platform); with --unshown the
// window is never shown, so that what its painting costs can be told apart. Every mode also
// reports the processor time the process used from the first arrival on. Prints one line of
// figures; asserts nothing.
//
//   ingest_receiver bare|floor|batch|listener|window [--stalls|--unshown]

#include "BenchSupport.h"
#include "DialogParts.h"
#include "discovery/DiscoverySocket.h"

#include "discovery/SocketPlatform.h"
#include "discovery/UDPSocket.h"
#include "window/HostListModel.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>

namespace {

using namespace bench;

// Processor time the whole process has used, user and system.
std::chrono::microseconds ProcessorTime() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto add = [](const timeval& t) {
        return t.tv_sec * 1'000'000L + t.tv_usec;
    };
    return std::chrono::microseconds(add(usage.ru_utime) + add(usage.ru_stime));
}

struct TResult {
    Clock::time_point Requested;
    // From the first arrival on, so that setting a receiver up (a window's fonts, say) is not
    // counted as taking replies.
    std::chrono::microseconds ProcessorAtFirstArrival{};
    TArrivals Arrivals;
    Clock::duration LongestStall{};

    // Call just before the request goes out.
    void MarkRequest() { Requested = Clock::now(); }

    void Arrived() {
        if (Arrivals.Count == 0)
            ProcessorAtFirstArrival = ProcessorTime();
        Arrivals.Add();
    }
};

// The count ends when nothing has come for a while after the last arrival, or at all.
constexpr auto Quiet = std::chrono::milliseconds(300);
constexpr auto NoAnswer = std::chrono::seconds(5);

bool Quieted(const TResult& result) {
    const auto now = Clock::now();
    return result.Arrivals.Count > 0 ? now - result.Arrivals.Last > Quiet
                                     : now - result.Requested > NoAnswer;
}

// A socket as the discovery socket opens it, for the loops that stand in for its listener.
void OpenLikeTheProgram(wg::TUDPSocket& socket) {
    socket.EnlargeReceiveQueue(wg::ReceiveQueueAsked);
    socket.Bind({{0, 0, 0, 0}, 0});
    socket.EnableBroadcast();
}

TResult ThroughBareLoop() {
    TResult result;
    wg::TUDPSocket socket;
    OpenLikeTheProgram(socket);
    const timeval wake{0, 20000};
    ::setsockopt(socket.Native(), SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake);
    result.MarkRequest();
    socket.SendTo(wg::DiscoveryRequest, {{255, 255, 255, 255}, wg::DiscoveryPort});
    std::array<std::byte, 8192> buffer{};
    while (!Quieted(result))
        if (::recvfrom(socket.Native(), buffer.data(), buffer.size(), 0, nullptr, nullptr) >= 0)
            result.Arrived();
    return result;
}

TResult ThroughFloor() {
    TResult result;
    wg::TUDPSocket socket;
    OpenLikeTheProgram(socket);
    const wg::platform::NativeSocket native = socket.Native();
    wg::platform::TSocketWaiter waiter({&native, 1});
    result.MarkRequest();
    socket.SendTo(wg::DiscoveryRequest, {{255, 255, 255, 255}, wg::DiscoveryPort});
    std::array<std::byte, 8192> buffer{};
    while (!Quieted(result))
        if (waiter.Wait(std::chrono::milliseconds(20)) ==
                wg::platform::TSocketWaiter::TResult::Readable &&
            ::recvfrom(socket.Native(), buffer.data(), buffer.size(), 0, nullptr, nullptr) >= 0)
            result.Arrived();
    return result;
}

TResult ThroughBatchFloor() {
    TResult result;
    wg::TUDPSocket socket;
    OpenLikeTheProgram(socket);
    const wg::platform::NativeSocket native = socket.Native();
    wg::platform::TSocketWaiter waiter({&native, 1});
    wg::TReceiveBatch batch(wg::DiscoveryReplySize);
    result.MarkRequest();
    socket.SendTo(wg::DiscoveryRequest, {{255, 255, 255, 255}, wg::DiscoveryPort});
    while (!Quieted(result)) {
        if (waiter.Wait(std::chrono::milliseconds(20)) !=
            wg::platform::TSocketWaiter::TResult::Readable)
            continue;
        socket.ReceiveWaiting(batch);
        for (std::size_t i = 0; i < batch.Size(); ++i)
            result.Arrived();
    }
    return result;
}

TResult ThroughListener() {
    TResult result;
    std::atomic<std::size_t> progress = 0;
    wg::TDiscoverySocket socket([&](const wg::TDeviceReply&, const wg::TReplyArrival&) {
        result.Arrived();
        progress.fetch_add(1, std::memory_order_relaxed);
    });
    socket.Open();
    result.MarkRequest();
    socket.SendRequest();
    // The arrivals belong to the listener thread until Close; this thread watches the count.
    std::size_t seen = 0;
    auto lastChange = Clock::now();
    while (Clock::now() - lastChange <= (seen > 0 ? Quiet : NoAnswer)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (const std::size_t now = progress.load(std::memory_order_relaxed); now != seen) {
            seen = now;
            lastChange = Clock::now();
        }
    }
    socket.Close();
    return result;
}

enum class TWindowRun { Shown, MeteringStalls, Unshown };

// Metering stalls wakes the event loop every millisecond; that costs processor time of its own,
// so runs that count processor time go without.
TResult ThroughWindow(int argc, char** argv, TWindowRun run) {
    const bool meterStalls = run == TWindowRun::MeteringStalls;
    TResult result;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    result.MarkRequest();
    TWrenGateDiscoveryDialog dialog;
    QObject::connect(Parts(dialog).EntryList, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int n = first; n <= last; ++n)
                             result.Arrived();
                     });
    if (run != TWindowRun::Unshown)
        dialog.show();
    Clock::time_point lastBeat = Clock::now();
    QTimer heartbeat;
    heartbeat.setInterval(meterStalls ? 1 : 50);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        result.LongestStall = std::max(result.LongestStall, now - lastBeat);
        lastBeat = now;
        if (Quieted(result))
            application.quit();
    });
    heartbeat.start();
    application.exec();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    TResult result;
    if (mode == "bare")
        result = ThroughBareLoop();
    else if (mode == "floor")
        result = ThroughFloor();
    else if (mode == "batch")
        result = ThroughBatchFloor();
    else if (mode == "listener")
        result = ThroughListener();
    else if (mode == "window") {
        const std::string_view how = argc > 2 ? argv[2] : "";
        result = ThroughWindow(argc, argv,
                               how == "--stalls"    ? TWindowRun::MeteringStalls
                               : how == "--unshown" ? TWindowRun::Unshown
                                                    : TWindowRun::Shown);
    } else {
        std::fprintf(stderr, "usage: ingest_receiver bare|floor|batch|listener|window\n");
        return 2;
    }
    const TArrivals& arrivals = result.Arrivals;
    const auto ms = [](Clock::duration span) {
        return std::chrono::duration<double, std::milli>(span).count();
    };
    std::printf("received %zu span_ms %.1f last_ms %.1f stall_ms %.1f cpu_ms %.1f\n",
                arrivals.Count, ms(arrivals.Last - arrivals.First),
                ms(arrivals.Last - result.Requested), ms(result.LongestStall),
                ms(ProcessorTime() - result.ProcessorAtFirstArrival));
    return 0;
}
