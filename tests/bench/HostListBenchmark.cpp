// How the host list copes with a large number of rows: appending them in bursts, scrolling
// through them, and the memory they take. Prints figures; asserts nothing.
//
//   host_list_benchmark [--rows N] [--burst N]

#include "BenchSupport.h"
#include "HostList.h"
#include "HostListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using bench::ResidentBytes;

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    int rows = 100000;
    int burst = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--burst") == 0)
            burst = std::stoi(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QWidget window;
    auto* entries = new THostListModel(&window);
    auto* list =
        new THostList(entries, {QPixmap(QStringLiteral(":/wrengate/house32.png"))}, &window);
    window.resize(450, 300);
    list->setGeometry(0, 0, 450, 263);
    window.show();
    QApplication::processEvents();

    std::vector<std::vector<wg::TDiscoveryEntry>> bursts;
    for (int first = 0; first < rows; first += burst) {
        std::vector<wg::TDiscoveryEntry>& next = bursts.emplace_back();
        for (int n = first; n < std::min(rows, first + burst); ++n)
            next.push_back({"10." + std::to_string(n >> 16) + "." + std::to_string((n >> 8) & 255) +
                                "." + std::to_string(n & 255),
                            "WrenGate v255.255.255." + std::to_string(n & 255)});
    }
    const long residentBefore = ResidentBytes();

    // A burst is appended and painted in one pass of the event loop, as delivery does it.
    double appendTotal = 0;
    double longestAppend = 0;
    for (const auto& next : bursts) {
        QElapsedTimer timer;
        timer.start();
        entries->Append(next);
        QApplication::processEvents();
        list->viewport()->repaint();
        const double took = Milliseconds(timer);
        appendTotal += took;
        longestAppend = std::max(longestAppend, took);
    }
    bursts.clear();
    bursts.shrink_to_fit();
    const long residentAfter = ResidentBytes();

    double longestScroll = 0;
    int scrollSteps = 0;
    QScrollBar* bar = list->verticalScrollBar();
    const auto scrollTo = [&](int value) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value);
        list->viewport()->repaint();
        longestScroll = std::max(longestScroll, Milliseconds(timer));
        ++scrollSteps;
    };
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->maximum() / 500))
        scrollTo(value);
    scrollTo(0);
    scrollTo(bar->maximum());

    QElapsedTimer timer;
    timer.start();
    entries->Clear();
    QApplication::processEvents();
    const double clearTook = Milliseconds(timer);

    std::printf("rows                      %d (bursts of %d)\n", rows, burst);
    std::printf("append per row            %.3f us\n", appendTotal * 1000.0 / rows);
    std::printf("longest append stall      %.2f ms\n", longestAppend);
    std::printf("longest scroll stall      %.2f ms (%d steps)\n", longestScroll, scrollSteps);
    std::printf("emptying the list         %.2f ms\n", clearTook);
    std::printf("memory per row            %.0f bytes\n",
                static_cast<double>(residentAfter - residentBefore) / rows);
    return 0;
}
