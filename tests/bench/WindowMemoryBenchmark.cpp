// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// The resident memory a row of the running window takes, with 100,000 rows over the empty
// window. Prints figures; asserts nothing.
//
//   window_memory_benchmark [--rows N]

#include "BenchSupport.h"

#include "LoopbackWindow.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int rows = 100000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::stoi(argv[i + 1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    bench::TLoopbackWindow window;
    TWrenGateDiscoveryDialog& dialog = *window;
    const long emptyResident = bench::ResidentBytes();

    // In bursts, as the listener delivers them, so that what the bursts themselves took is
    // reused from one to the next rather than counted a hundred thousand times.
    constexpr int Burst = 1000;
    std::vector<wg::TDeviceReply> replies;
    for (int first = 0; first < rows; first += Burst) {
        replies.clear();
        for (int n = first; n < std::min(rows, first + Burst); ++n) {
            const auto byte = [n](int shift) {
                return static_cast<std::uint8_t>((n >> shift) & 255);
            };
            replies.push_back({{192, 168, byte(8), byte(0)}, {1, 2, byte(0), 0}});
        }
        dialog.EntrySink(replies);
        QApplication::processEvents();
    }
    const double perRow = static_cast<double>(bench::ResidentBytes() - emptyResident) / rows;
    std::printf("memory per row            %.0f bytes (%d rows over the empty window)\n", perRow,
                rows);
    return 0;
}
