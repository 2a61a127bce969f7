// What the benchmarks over phone photos share: one random photo per size,
// kept between runs; the reference pass, a memcpy of that photo's pixels in
// the same run; and a main() body that prints each run's ratio to the
// reference of its picture size.
#pragma once

#include "platform/testing/random_image.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <cstring>
#include <memory>
#include <string>

// The photo of a size, made once while the size stays the same.
inline const QImage& cachedPhoto(int w, int h)
{
    static std::unique_ptr<QImage> cached;
    if (!cached || cached->width() != w || cached->height() != h) {
        cached.reset();
        cached = std::make_unique<QImage>(testing_support::randomImage(w, h, 42));
    }
    return *cached;
}

// range(0), range(1): the photo's size.
inline void memcpyReference(benchmark::State& state)
{
    const QImage& src = cachedPhoto(int(state.range(0)), int(state.range(1)));
    QImage dst = src.copy();
    for (auto _ : state) {
        std::memcpy(dst.bits(), src.constBits(), size_t(src.sizeInBytes()));
        benchmark::ClobberMemory();
    }
}

// Runs every registered benchmark, the runs named "memcpy/..." as the
// reference of their picture size.
inline int runAgainstMemcpy(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        pictureSizeOf, [](const std::string& name) { return name.rfind("memcpy/", 0) == 0; },
        "a memcpy of the same picture's pixels");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
