// The file recorder's two halves: taking one row of ten channels (nine
// numbers and a ten-character text) on the updating thread, and a drain that
// formats and writes 101 such rows to a file, flush included.
#include "elements/charts/uBRFileRec.h"
#include "support/bench_sheet.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

// A recorder of ten channels whose values are set: nine numbers and a text.
class TBenchRecorder {
public:
    TBenchRecorder()
    {
        static const bool sets = [] {
            TBRFileRec::BuildFLSet();
            return true;
        }();
        (void)sets;
        Rec = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
        int ten = TBRFileRec::MaxChannels;
        Rec->SetChannelQty(ten);
        for (int i = 1; i <= ten; ++i) {
            TBRElement* channel = Rec->Channels[static_cast<std::size_t>(i)];
            channel->Neutral = false;
            if (i < ten)
                channel->TBRElement::SetValue(1234.5678 * i);
            else
                channel->TBRElement::SetText(QStringLiteral("Textwert10"));
        }
        Rec->Compiled = true;
        bool on = true;
        Rec->SetTimestamp(on);
    }

    TBenchSheet Sheet;
    TBRFileRec* Rec = nullptr;
};

} // namespace

static void BM_RecorderAddRow(benchmark::State& state)
{
    TBenchRecorder bench;
    int rows = 0;
    for (auto _ : state) {
        bench.Rec->AddRow();
        if (++rows == 100) {
            rows = 0;
            bench.Rec->Rows().Swap();
            while (bench.Rec->Rows().NextRead()) {
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecorderAddRow);

static void BM_RecorderDrain(benchmark::State& state)
{
    TBenchRecorder bench;
    QTemporaryDir dir;
    TFileLoad::ProjectPath = dir.path().toStdString() + "/";
    bench.Rec->StreamStart();
    if (!bench.Rec->FileOpen()) {
        state.SkipWithError("the file does not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 101; ++i)
            bench.Rec->AddRow();
        state.ResumeTiming();
        bench.Rec->UpdateDisplay();
    }
    bench.Rec->StreamStop();
    TFileLoad::ProjectPath.clear();
}
BENCHMARK(BM_RecorderDrain)->Unit(benchmark::kMicrosecond);
