// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// How the host list copes with many rows: a burst of replies appended, and painted where it shows,
// in one pass of the event loop, as delivery does it, at several list lengths; a scroll step;
// emptying the list. A Google Benchmark program: --benchmark_filter picks cases.

#include "window/HostList.h"
#include "window/HostListModel.h"
#include "window/SvgIcon.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<wg::TDeviceReply> MakeReplies(int first, int count) {
    std::vector<wg::TDeviceReply> replies;
    for (int n = first; n < first + count; ++n) {
        const auto byte = [n](int shift) {
            return static_cast<std::uint8_t>((n >> shift) & 255);
        };
        replies.push_back({{10, byte(16), byte(8), byte(0)}, {255, 255, 255, byte(0)}});
    }
    return replies;
}

// A shown host list of the window's size holding `rows` rows.
struct TShownList {
    QWidget Window;
    THostListModel* Entries = new THostListModel(&Window);
    THostList* View =
        new THostList(Entries, {SvgIcon(QStringLiteral(":/wrengate/house.svg"))}, &Window);

    explicit TShownList(int rows) {
        Window.resize(450, 300);
        View->setGeometry(0, 0, 450, 263);
        Window.show();
        for (int first = 0; first < rows; first += 1000)
            Entries->Append(MakeReplies(first, std::min(1000, rows - first)));
        Pass();
    }
    // One pass of the event loop, which paints whatever the change asked to repaint.
    void Pass() { QApplication::processEvents(); }
};

// Arguments: rows already in the list, rows in the burst. Few iterations, so that the list grows
// little while it is measured.
void AppendBurst(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int burst = static_cast<int>(state.range(1));
    TShownList list(rows);
    const std::vector<wg::TDeviceReply> next = MakeReplies(rows, burst);
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list.Entries->Append(next);
        list.Pass();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        longest = std::max(longest, took.count());
    }
    state.SetItemsProcessed(state.iterations() * burst);
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(AppendBurst)
    ->ArgNames({"rows", "burst"})
    ->Args({0, 100})
    ->Args({25000, 100})
    ->Args({50000, 100})
    ->Args({100000, 100})
    ->Args({100000, 10})
    ->Args({100000, 1000})
    ->Args({1000000, 100})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One step of a scroll through the whole list, repainted.
void ScrollStep(benchmark::State& state) {
    TShownList list(static_cast<int>(state.range(0)));
    QScrollBar* bar = list.View->verticalScrollBar();
    const int step = std::max(1, bar->maximum() / 500);
    for (auto _ : state) {
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
        list.View->viewport()->repaint();
    }
}
BENCHMARK(ScrollStep)->ArgName("rows")->Arg(100000)->Unit(benchmark::kMillisecond);

// Emptying a full list, as a new search does.
void Clear(benchmark::State& state) {
    std::optional<TShownList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.emplace(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        list->Entries->Clear();
        list->Pass();
    }
}
BENCHMARK(Clear)->ArgName("rows")->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
