// Edition 1.0's effect buttons clicked 100 times back to back on a 48 MP
// photo, the undo history at a memory budget of three pictures, so that
// nearly every click pushes a picture beyond it: the click time and the peak
// memory the history holds (in pictures) after a click, against the same
// clicks while the history is within its budget. The reference is a memcpy
// of the picture's pixels in the same run.
#include "mosaic/effects.h"
#include "mosaic/form1.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "photo_reference.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr int kBudgetPictures = 3;
constexpr int kClicks = 100;

// range(0), range(1): the picture's size; range(2): the history's budget in
// pictures (0: room for every click).
void clicks(benchmark::State& state, int effect)
{
    QTemporaryDir folder;
    mosaic::Form1 w(folder.path());
    w.Form_Load();
    w.Picture1->setImage(cachedPhoto(kWidth, kHeight).copy());
    w.writeBackingCopy();
    const qint64 picture = w.Picture1->image().sizeInBytes();
    const int budget = int(state.range(2));
    w.undoHistory.setMemoryBudget(budget > 0 ? budget * picture : (state.max_iterations + 4) * picture);
    w.saveUndo();  // as after a drop
    QCoreApplication::processEvents();
    qint64 peak = 0;
    double slowest = 0;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Smooth again and again, or emboss, weather, erode and darken in turn.
        w.Command5_Click(effect == mosaic::kSmooth ? effect : mosaic::kEmboss + n++ % 4);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        slowest = std::max(slowest, took.count());
        peak = std::max(peak, w.undoHistory.heldBytes());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_held_pictures"] = double(peak) / double(picture);
    state.counters["budget_pictures"] = budget > 0 ? budget : double(state.max_iterations + 4);
    state.counters["slowest_click_ms"] = slowest;
    w.undoHistory.settle();
    state.counters["written_out_pictures"] = double(w.undoHistory.storedBytes()) / double(picture);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("memcpy", memcpyReference)
        ->Args({kWidth, kHeight})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int effect : {mosaic::kSmooth, mosaic::kEmboss}) {
        const std::string name = effect == mosaic::kSmooth ? "smooth" : "effects";
        // Within the budget: a few clicks, each picture kept in memory.
        const auto run = [effect](benchmark::State& s) { clicks(s, effect); };
        benchmark::RegisterBenchmark((name + "_within_budget").c_str(), run)
            ->Args({kWidth, kHeight, 0})->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "_beyond_budget").c_str(), run)
            ->Args({kWidth, kHeight, kBudgetPictures})->Iterations(kClicks)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return runAgainstMemcpy(argc, argv);
}
