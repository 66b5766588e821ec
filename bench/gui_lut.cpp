// The look-up table's function on every call of a formula, and the run-start
// preparation of a large table file: reading (as the element reads it, the
// whole file at once, split into lines), the order check and the bucket index.
#include "elements/senders/uBRLUT.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

namespace {

TLutTable MakeTable(int rows, bool squares)
{
    TLutTable table;
    for (int i = 0; i < rows; ++i) {
        // The cast makes the product a double, so a large row number cannot overflow int.
        const double x = squares ? static_cast<double>(i) * i : i * 0.5;
        table.X.push_back(x);
        table.Y.push_back(x * 3 - 7);
    }
    table.BuildFastIndex();
    return table;
}

// Arguments drawn beforehand, so that the loop measures the table alone.
std::vector<double> Arguments(const TLutTable& table)
{
    // The fixed seed gives the same arguments on each run, which keeps results comparable.
    std::mt19937 random(11);
    // Reaches 1 past both ends, so arguments outside the table can occur too. The table must not
    // be empty, as front and back are read.
    std::uniform_real_distribution<double> spread(table.X.front() - 1, table.X.back() + 1);
    std::vector<double> args(4096);
    for (double& a : args)
        a = spread(random);
    return args;
}

void RunEvaluate(benchmark::State& state, const TLutTable& table)
{
    const std::vector<double> args = Arguments(table);
    const bool interpolate = state.range(0) != 0;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Evaluate(args[i], interpolate));
        // The mask wraps the index only because 4096 is a power of two: 4095 + 1 = 4096, and 4096
        // & 4095 = 0.
        i = (i + 1) & (args.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

static void BM_LutEvaluate(benchmark::State& state)
{
    // Static, so the table is built once and shared by both interpolate settings and by repeated
    // calls of this function.
    static const TLutTable table = MakeTable(100000, false);
    RunEvaluate(state, table);
}
BENCHMARK(BM_LutEvaluate)->ArgName("interpolate")->Arg(0)->Arg(1);

static void BM_LutEvaluateUneven(benchmark::State& state)
{
    static const TLutTable table = MakeTable(10000, true);
    RunEvaluate(state, table);
}
BENCHMARK(BM_LutEvaluateUneven)->ArgName("interpolate")->Arg(0)->Arg(1);

static void BM_LutPrepare(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    {
        // The inner block closes the file at its end, so all rows are written out before the loop
        // reads them.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no temporary file");
            return;
        }
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += std::to_string(i) + ",25\t" + std::to_string(i % 977) + ".5\r\n";
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the table");
            return;
        }
        const QByteArray bytes = file.readAll();
        TLutTable table;
        bool failed = false;
        // Row 978 reads "978,25", a tab, then "1.5", so both decimal signs are parsed. The view
        // points into bytes, which has to outlive this call.
        const bool read =
            table.Read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), failed);
        if (read && table.Ascending())
            table.BuildFastIndex();
        benchmark::DoNotOptimize(table.X.size());
    }
}
BENCHMARK(BM_LutPrepare)->Unit(benchmark::kMillisecond);
