#pragma once
// The host form with one sheet, for as long as a benchmark runs: the
// elements a benchmark creates join that sheet.
#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"

#include <QWidget>

#include <memory>

class TBenchTabStrip : public TSheetTabStrip {
public:
    QString GetCaption(int) const override { return {}; }
    void SetCaption(int, const QString&) override {}
    void AddTab() override {}
    void SetActiveTab(int) override {}
    int ActiveIndex() const override { return 0; }
    void SetTabColor(TColor) override {}
    void ResetTabs() override {}
};

struct TBenchSheet {
    explicit TBenchSheet(QSize size = {800, 480})
    {
        static const bool sets = [] {
            TFileLoad::Init();
            TSheet::BuildFLSet();
            return true;
        }();
        (void)sets;
        Host->resize(size);
        TSheet::ConnectTabStrip(Strip);
        TSheet::InitSheets();
    }
    ~TBenchSheet()
    {
        Context.reset();
        Host.reset();
    }
    TBenchSheet(const TBenchSheet&) = delete;
    TBenchSheet& operator=(const TBenchSheet&) = delete;

    std::unique_ptr<QWidget> Host = std::make_unique<QWidget>();
    std::unique_ptr<TElementContext> Context = std::make_unique<TElementContext>(Host.get());
    TBenchTabStrip Strip;
};

// The property sets of every element class, built as the start-up routine
// builds them: the engine's and the sheet's sets first.
inline void BuildElementClassSets()
{
    {
        TBenchSheet first;
    }
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.BuildFLSet)
            c.BuildFLSet();
}
