// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// The running window under a flood of valid replies from one sender on loopback that does not
// stop, in bursts a millisecond apart with the sender asleep in between, as a flood from other
// machines takes none of the desk's processor: the time to fill the entry list to its capacity,
// the longest stall of the event loop while the list is full and the flood goes on, against the
// same meter while the same flood goes into a socket nobody reads (what the machine and the
// flood cost without the window's part), how long Refresh takes from the key press to the
// emptied list painted, each time the list is full again, and resident memory before the flood,
// at the capacity, and after the list is emptied. Prints figures; asserts nothing.
//
//   window_flood_benchmark [--rate R] [--refreshes N] [--seconds-at-capacity S]
//                          [--give-up-after S]

#include "BenchSupport.h"
#include "DialogParts.h"

#include "LoopbackWindow.h"
#include "discovery/UDPSocket.h"
#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using bench::Clock;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Mb(long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Sends valid replies to the program at `rate` a second until it is destroyed.
class TFlood {
public:
    TFlood(const wg::TEndpoint& program, double rate)
        : Sender([this, program, rate] {
            wg::TUDPSocket socket;
            socket.Bind({{127, 0, 0, 2}, 0});
            const std::vector<std::byte> reply(wg::DiscoveryReplySize, std::byte{7});
            const auto start = Clock::now();
            for (double sent = 0; !Stop;) {
                const double due =
                    std::chrono::duration<double>(Clock::now() - start).count() * rate;
                for (; sent < due; ++sent) {
                    try {
                        socket.SendTo(reply, program);
                    } catch (const std::exception&) {
                        // A full loopback queue only costs this reply.
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }) {}
    ~TFlood() {
        Stop = true;
        Sender.join();
    }
    TFlood(const TFlood&) = delete;
    TFlood& operator=(const TFlood&) = delete;

private:
    std::atomic<bool> Stop = false;
    std::thread Sender;
};

// The longest gap between two turns of the event loop since the last Reset.
class TStallMeter {
public:
    TStallMeter() {
        Beat.setInterval(1);
        QObject::connect(&Beat, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            Longest = std::max(Longest, now - Last);
            Last = now;
        });
        Beat.start();
    }
    void Reset() {
        Last = Clock::now();
        Longest = {};
    }
    Clock::duration Longest{};

private:
    QTimer Beat;
    Clock::time_point Last = Clock::now();
};

// Runs the event loop until the condition holds or the time is up; true when it held.
template <typename TCondition> bool RunUntil(TCondition condition, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (!condition() && Clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

struct TRefreshTimes {
    double Handled = 0;
    double Painted = 0;
};

// Enter on the focused Refresh button, from the key press to the end of its handling and to the
// first paint of the list after it. (Alt+R adds the 100 ms for which Qt shows the button pressed
// first.)
TRefreshTimes RefreshToPaint(TWrenGateDiscoveryDialog& dialog) {
    struct TPaintWatch : QObject {
        bool Painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            Painted = Painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    Parts(dialog).btnRefresh->setFocus();
    QApplication::processEvents();
    const auto pressed = Clock::now();
    QTest::keyClick(Parts(dialog).btnRefresh, Qt::Key_Return);
    const double handled = Ms(Clock::now() - pressed);
    Parts(dialog).VTS->viewport()->installEventFilter(&watch);
    RunUntil([&] { return watch.Painted; }, std::chrono::seconds(10));
    return {handled, Ms(Clock::now() - pressed)};
}

} // namespace

int main(int argc, char** argv) {
    double rate = 100'000;
    int refreshes = 10;
    double secondsAtCapacity = 3;
    double giveUpAfter = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = std::stod(argv[i + 1]);
        else if (std::strcmp(argv[i], "--refreshes") == 0)
            refreshes = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds-at-capacity") == 0)
            secondsAtCapacity = std::stod(argv[i + 1]);
        else if (std::strcmp(argv[i], "--give-up-after") == 0)
            giveUpAfter = std::stod(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };

    bench::TLoopbackWindow window;
    TWrenGateDiscoveryDialog& dialog = *window;
    const long before = bench::ResidentBytes();
    const auto rows = [&] {
        return static_cast<std::size_t>(Parts(dialog).EntryList->rowCount());
    };
    const std::size_t capacity = THostListModel::DefaultCapacity;
    std::printf("flood                       %.0f replies/s, a burst each millisecond\n", rate);

    TStallMeter stalls;
    // The floor: the same meter while the same flood goes where nothing takes it, once the
    // window has painted.
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    double floor = 0;
    {
        wg::TUDPSocket unread;
        unread.Bind({{127, 0, 0, 1}, 0});
        const TFlood flood(unread.LocalEndpoint(), rate);
        stalls.Reset();
        RunUntil([] { return false; }, seconds(secondsAtCapacity));
        floor = Ms(stalls.Longest);
    }
    std::printf("longest stall, floor        %.1f ms over %.1f s, the flood into a socket nobody "
                "reads\n",
                floor, secondsAtCapacity);
    long atCapacity = 0;
    int quickRefreshes = 0;
    {
        const TFlood flood(window.ProgramEndpoint(), rate);
        for (int refresh = 1; refresh <= refreshes; ++refresh) {
            const auto started = Clock::now();
            const bool full = RunUntil([&] { return rows() >= capacity; }, seconds(giveUpAfter));
            std::printf("rows after the flood began  %zu of %zu in %.1f s%s\n", rows(), capacity,
                        Ms(Clock::now() - started) / 1000, full ? "" : " (capacity not reached)");
            if (refresh == 1) {
                stalls.Reset();
                RunUntil([] { return false; }, seconds(secondsAtCapacity));
                const double longest = Ms(stalls.Longest);
                std::printf("longest stall, list full    %.1f ms over %.1f s of flood (%zu rows), "
                            "%.2f times the floor\n",
                            longest, secondsAtCapacity, rows(), floor > 0 ? longest / floor : 0);
                atCapacity = bench::ResidentBytes();
            }
            const TRefreshTimes times = RefreshToPaint(dialog);
            quickRefreshes += times.Painted <= 10 ? 1 : 0;
            std::printf("Refresh to the list painted %.1f ms, during the flood (handled after "
                        "%.1f ms)\n",
                        times.Painted, times.Handled);
        }
    }
    std::printf("Refresh within 10 ms        %d of %d\n", quickRefreshes, refreshes);
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    Parts(dialog).btnRefresh->click();
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    std::printf("resident memory             %.1f MB before, %.1f MB full, %.1f MB after Refresh "
                "(%zu rows)\n",
                Mb(before), Mb(atCapacity), Mb(bench::ResidentBytes()), rows());
    return 0;
}
