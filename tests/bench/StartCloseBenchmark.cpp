// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Start and close of a real program under X: process start to its discovery request seen by a
// device, process start to its window shown, and close request to process exit, each against a
// minimal Qt program and a program with the same widgets and no logic, in the same run. Runs on the
// lab's desk host with DISPLAY set, and listens for the request on UDP 30718 in the network
// namespace of a device host that runs nothing else. Prints figures; asserts nothing.
//
//   start_close_benchmark PROGRAM MINIMAL WIDGETS DEVICE_NETNS [--runs N] [--close-after MS]

#include "BenchSupport.h"
#include "discovery/UDPSocket.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace bench;

struct TRun {
    std::optional<double> RequestMs;
    double ShownMs = 0;
    double CloseMs = 0;
};

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    const auto cookie = xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Starts `program`, waits for its request (when `request` is given) and its first mapped
// window, waits `closeAfter`, asks the window to close as the title bar's Close does, and waits
// for the process to end.
TRun Measure(xcb_connection_t* x, const char* program, wg::TUDPSocket* request,
             std::chrono::milliseconds closeAfter) {
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        std::free(stale);
    TRun run;
    pid_t child = 0;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const auto start = Clock::now();
    posix_spawn(&child, program, nullptr, nullptr, argv, environ);

    xcb_window_t shown = 0;
    std::array<std::byte, 64> buffer{};
    while (!shown || (request && !run.RequestMs)) {
        std::vector<pollfd> watched{{xcb_get_file_descriptor(x), POLLIN, 0}};
        if (request)
            watched.push_back({request->Native(), POLLIN, 0});
        ::poll(watched.data(), watched.size(), 10000);
        if (request && watched.size() > 1 && (watched[1].revents & POLLIN) &&
            request->ReceiveFrom(buffer))
            run.RequestMs = Since(start);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !shown) {
                shown = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                run.ShownMs = Since(start);
            }
            std::free(event);
        }
    }

    std::this_thread::sleep_for(closeAfter);
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = shown;
    close.type = Atom(x, "WM_PROTOCOLS");
    close.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    const auto closing = Clock::now();
    xcb_send_event(x, 0, shown, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(x);
    int status = 0;
    waitpid(child, &status, 0);
    run.CloseMs = Since(closing);
    return run;
}

// Binds `socket` inside the network namespace at `deviceNamespace` (a file such as
// /var/run/netns/NAME) and returns to this host's namespace, where the programs are started.
bool ListenAsDevice(std::optional<wg::TUDPSocket>& socket, const char* deviceNamespace) {
    const int desk = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const int device = ::open(deviceNamespace, O_RDONLY | O_CLOEXEC);
    const bool entered = desk >= 0 && device >= 0 && ::setns(device, CLONE_NEWNET) == 0;
    if (entered) {
        socket.emplace();
        socket->Bind({{0, 0, 0, 0}, wg::DiscoveryPort});
    }
    const bool returned = !entered || ::setns(desk, CLONE_NEWNET) == 0;
    for (const int file : {desk, device})
        if (file >= 0)
            ::close(file);
    return entered && returned;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: start_close_benchmark PROGRAM MINIMAL WIDGETS DEVICE_NETNS "
                             "[--runs N] [--close-after MS]\n");
        return 2;
    }
    int runs = 10;
    std::chrono::milliseconds closeAfter{300};
    for (int i = 5; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::stoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--close-after") == 0)
            closeAfter = std::chrono::milliseconds(std::stoi(argv[i + 1]));
    }
    std::optional<wg::TUDPSocket> request;
    if (!ListenAsDevice(request, argv[4])) {
        std::fprintf(stderr, "start_close_benchmark: cannot listen in %s\n", argv[4]);
        return 2;
    }
    // One connection for the whole run: it sees every window the programs map on the root.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "start_close_benchmark: cannot reach the X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const std::uint32_t watch = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.get(), root, XCB_CW_EVENT_MASK, &watch);
    xcb_flush(x.get());

    std::vector<double> requestMs, shownMs, closeMs, minimalShownMs, minimalCloseMs, widgetsShownMs;
    for (int n = 0; n < runs; ++n) {
        const TRun program = Measure(x.get(), argv[1], &*request, closeAfter);
        const TRun minimal = Measure(x.get(), argv[2], nullptr, closeAfter);
        const TRun widgets = Measure(x.get(), argv[3], nullptr, closeAfter);
        requestMs.push_back(program.RequestMs.value_or(0));
        shownMs.push_back(program.ShownMs);
        closeMs.push_back(program.CloseMs);
        minimalShownMs.push_back(minimal.ShownMs);
        minimalCloseMs.push_back(minimal.CloseMs);
        widgetsShownMs.push_back(widgets.ShownMs);
    }
    const double shown = Median(shownMs);
    const double minimal = Median(minimalShownMs);
    const double widgets = Median(widgetsShownMs);
    std::printf("runs                      %d, window closed %lld ms after it showed\n", runs,
                static_cast<long long>(closeAfter.count()));
    const double requested = Median(requestMs);
    std::printf(
        "start to request          %.1f ms, minimal Qt program's window %.1f ms, ratio %.2f\n",
        requested, minimal, minimal > 0 ? requested / minimal : 0.0);
    std::printf("start to window shown     %.1f ms, minimal Qt program %.1f ms, ratio %.2f\n",
                shown, minimal, minimal > 0 ? shown / minimal : 0.0);
    std::printf("                          same widgets, no logic %.1f ms, ratio %.2f\n", widgets,
                widgets > 0 ? shown / widgets : 0.0);
    std::printf("close to exit             %.1f ms, minimal Qt program %.1f ms (medians)\n",
                Median(closeMs), Median(minimalCloseMs));
    return 0;
}
