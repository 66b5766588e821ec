#pragma once
// What the element class tests share: the host form with one sheet, a tab
// strip and a terminal (ElementTest), the property editor and the formula
// engine ready, the run cycle's view of the elements, and saving or loading
// one element's section through a real file.
#include "support/element_probes.h"
#include "support/formula_engine.h"

#include "formula/UCalculate.h"
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uOperatorTable.h"
#include "foundation/uFileLoad.h"
#include "foundation/uRunCycle.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QFile>
#include <QTemporaryDir>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// The run cycle's ticks reach the elements through this.
class TTestRunElements final : public TRunElements {
public:
    void HideCompileStateAll() override { TBRElement::HideCompileStateAll(); }
    void StreamStartAll() override { TBRElement::StreamStartAll(); }
    void StreamStopAll() override { TBRElement::StreamStopAll(); }
    void RefreshChanged() override { TBRElement::RefreshChanged(); }
};

class ElementClassTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        InitFormulaEngine();
        TPropertyEditor::EEInit();
        Terminal.Run().SetElements(&RunElements);
        Terminal.SetEvaluator(&Evaluator);
    }
    void TearDown() override
    {
        Terminal.SetEvaluator(nullptr);
        TPropertyEditor::EEInit();
        ElementTest::TearDown();
    }

    // Compiles every formula and registers the elements on their channels.
    void PrepareRun()
    {
        UCalculate::PrepareRun(Terminal, TBRElement::FormulaElements(), &TBRElement::RebuildRefreshList);
    }
    // The receive simulation: a frame from no port, then one display tick.
    void Simulate(std::string_view frame)
    {
        Terminal.ReceiveFrame(frame, nullptr, true);
        Terminal.Run().RefreshTimerTick();
    }

    // The element's section as written to a file.
    std::string SaveSection(TBRElement* element)
    {
        const QString path = Dir.filePath("save.brlo");
        TSectionFile& file = TFileLoad::Project();
        EXPECT_TRUE(file.OpenWrite(path.toStdString()));
        TFileLoad::CurrentObject = element;
        element->FileSet->SaveSet();
        EXPECT_TRUE(file.CloseFile());
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll().toStdString();
    }
    // Reads the text as a file; returns the element the last section made.
    TBRElement* LoadSection(const std::string& text)
    {
        const QString path = Dir.filePath("load.brlo");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
        out.close();
        TSectionFile& file = TFileLoad::Project();
        EXPECT_TRUE(file.OpenRead(path.toStdString()));
        TFileLoad::Loading = true;
        file.LoadSections();
        TFileLoad::Loading = false;
        file.CloseFile();
        return TFileLoad::CurrentObject.As<TBRElement>();
    }

    // Saves the project, empties the first sheet and loads the file again.
    void SaveAndReload()
    {
        TFileLoad::FileName = Dir.filePath("project.brlo").toStdString();
        ASSERT_TRUE(TFileLoad::SaveProject());
        TSheet* first = TSheet::SheetList().front();
        TSheet::DeleteElements(first);
        Strip.ResetTabs();
        Context->CurrentSheet = first;
        Context->FirstSheetFree = true;
        ASSERT_TRUE(TFileLoad::LoadProject());
    }
    // The type names of the current sheet's elements in list order.
    static std::vector<std::string> ElementOrder()
    {
        std::vector<std::string> names;
        for (const TBRElement* e : TSheet::CurrentSheet()->Elements)
            names.push_back(e->TypeName.toStdString());
        return names;
    }

    // The current sheet's list as a move to the front (back) should leave
    // it: the element with every element it owns, in their order, at the
    // end (start).
    static std::vector<TBRElement*> ZOrdered(TBRElement* element, bool toFront)
    {
        std::vector<TBRElement*> group;
        std::vector<TBRElement*> others;
        for (TBRElement* e : TSheet::CurrentSheet()->Elements)
            (e == element || element->isAncestorOf(e) ? group : others).push_back(e);
        std::vector<TBRElement*>& first = toFront ? others : group;
        const std::vector<TBRElement*>& second = toFront ? group : others;
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
    template <class T>
    static T* FirstOfType()
    {
        for (TBRElement* e : TSheet::CurrentSheet()->Elements)
            if (auto* found = dynamic_cast<T*>(e))
                return found;
        return nullptr;
    }

    // The first word of every line of a section: its header, then its keys.
    static std::vector<std::string> KeysOf(const std::string& section)
    {
        std::vector<std::string> keys;
        std::istringstream lines(section);
        std::string line;
        while (std::getline(lines, line))
            keys.push_back(line.substr(0, line.find(' ')));
        return keys;
    }

    QTemporaryDir Dir;
    TTestRunElements RunElements;
    TFormulaEvaluator Evaluator{&TBRElement::FormulaOf};
};
