// Smooth scaling of a picture by area averaging: a 640 x 480 picture into a
// 320 x 240 target, both passes, as an element does when it is resized.
// The time per iteration is the figure.
#include "foundation/uDrawHelpers.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

QImage TestPicture()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    return picture;
}

void BM_SmoothResize(benchmark::State& state)
{
    const QImage source = TestPicture();
    QImage target(320, 240, QImage::Format_RGB32);
    for (auto _ : state) {
        uDrawHelpers::SmoothResize(source, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SmoothResize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
