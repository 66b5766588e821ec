/*
 * Exercises TBRElement through probe subclasses that record calls: creation defaults, value and
 * text storage, property accessors, the refresh tick, compile-state display, cloning, destruction
 * and a run through the formula engine. The shared fixture supplies the sheets, the tab strip, the
 * context and the terminal, and a new element joins whichever sheet is current. Several tests
 * therefore add and activate a second tab before creating more probes. Display updates depend on
 * order: Refresh is set, the refresh list is rebuilt, and a tick then redraws listed elements
 * marked as changed. Tests with worker threads join them before reading most results, because the
 * recorded data is plain memory.
 */
#include "support/formula_engine.h"
#include "framework/propedit/uPropertyEditor.h"
#include "support/element_probes.h"

#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uOperatorTable.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <mutex>

namespace {

// Compares addresses and does not dereference the elements, so sub-elements and probes can be
// looked up in the same list.
bool Holds(const std::vector<TBRElement*>& list, const TBRElement* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

} // namespace

// Pins the state that later tests build on, such as a value of 0.0, the 0xC0C0C0 frame and
// Attached being false. A changed default shows up here before it confuses the others.
TEST_F(ElementTest, CreateGivesTheBaseDefaultsAndJoinsTheCurrentSheet)
{
    auto* element = new TBRElement(Sheet(0));
    EXPECT_EQ(element->geometry(), QRect(0, 0, 0, 0));
    EXPECT_EQ(element->parentWidget(), Sheet(0));
    EXPECT_EQ(element->Kind, 0);
    EXPECT_EQ(element->FrameWidth, 6);
    EXPECT_EQ(element->FrameColor, 0xC0C0C0);
    EXPECT_EQ(element->Frame.BrushColor, 0xFFFFFF);
    EXPECT_EQ(element->Frame.PenColor, 0xC0C0C0);
    EXPECT_EQ(element->Frame.PenWidth, 6);
    EXPECT_EQ(element->Frame.Join, Qt::MiterJoin);
    EXPECT_EQ(element->GetValue(), 0.0);
    EXPECT_EQ(element->InitialValue, 0.0);
    EXPECT_FALSE(element->Disabled);
    EXPECT_FALSE(element->Attached);
    EXPECT_FALSE(element->Refresh);
    EXPECT_FALSE(element->Streaming);
    EXPECT_TRUE(element->Calculated);
    // back() works as a check because the element was created last; the sender and owner created
    // further down would take its place.
    EXPECT_EQ(Sheet(0)->Elements.back(), element);
    EXPECT_EQ(element->Sheet(), Sheet(0));

    auto* sender = new TProbeSender(Sheet(0));
    EXPECT_TRUE(sender->ShowAnim);

    auto* owner = new TProbeOwner(Sheet(0));
    // A sub-element has its owner as parent widget, yet it is also listed in the sheet's flat
    // element list. Code that walks that list therefore meets sub-elements as well as their
    // owners.
    for (TAttachedBRElement* sub : owner->Subs) {
        EXPECT_EQ(sub->parentWidget(), owner);
        EXPECT_EQ(sub->size(), QSize(0, 0));
        EXPECT_TRUE(Holds(Sheet(0)->Elements, sub));
    }
    EXPECT_NE(element->Serial(), sender->Serial());
}

TEST_F(ElementTest, ElementsJoinTheSheetThatIsCurrentWhenTheyAreCreated)
{
    // The second tab has to be active before the probe is created, since the sheet is picked at
    // creation. The edit handle follows the same choice and lands on that sheet's EditPanel.
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* probe = NewProbe();
    EXPECT_EQ(probe->parentWidget(), Sheet(1));
    EXPECT_TRUE(Holds(Sheet(1)->Elements, probe));
    EXPECT_TRUE(Sheet(0)->Elements.empty());
    ASSERT_TRUE(probe->EditHandle);
    EXPECT_EQ(probe->EditHandle->parentWidget(), Sheet(1)->EditPanel);
}

TEST_F(ElementTest, ResetValueStoresThenSetsThenRedrawsThroughTheOverrides)
{
    TProbeElement* probe = NewProbe();
    double initial = 5;
    probe->SetInitialValue(initial);
    EXPECT_EQ(probe->GetValue(), 5.0);
    // Moves the current value away from the initial 5, so that the reset below has something to
    // restore.
    probe->StoreValue(1);
    // Drops whatever the setup calls logged; the comparison below must see just the calls made by
    // ResetValue.
    probe->Log.clear();

    probe->ResetValue();
    EXPECT_EQ(probe->Log, (std::vector<std::string>{"SetValue", "UpdateDisplay"}));
    EXPECT_EQ(probe->SeenByOverride, 5.0); // stored before SetValue ran
    EXPECT_EQ(probe->GetValue(), 5.0);
    EXPECT_TRUE(probe->Numeric);
    EXPECT_FALSE(probe->Changed);

    // With KeepChanged set, the redraw inside ResetValue leaves Changed on, whereas the plain
    // reset above ended with it cleared.
    probe->KeepChanged = true;
    probe->ResetValue();
    EXPECT_TRUE(probe->Changed);
}

// SetText and SetValue both raise Changed, and Numeric tells which of them came last.
// UpdateDisplay clears Changed in between, so the second check proves that SetValue raises it
// again.
TEST_F(ElementTest, SetValueAndSetTextMarkTheKindOfTheLastUpdate)
{
    TProbeElement* probe = NewProbe();
    probe->SetText("abc");
    EXPECT_FALSE(probe->Numeric);
    EXPECT_TRUE(probe->Changed);
    EXPECT_EQ(probe->GetText(), "abc");
    probe->UpdateDisplay();
    EXPECT_FALSE(probe->Changed);
    probe->SetValue(2.5);
    EXPECT_TRUE(probe->Numeric);
    EXPECT_TRUE(probe->Changed);
    EXPECT_EQ(probe->GetText(), "abc"); // a number leaves the text alone
}

TEST_F(ElementTest, CompileStateColoursFollowTheState)
{
    struct Row {
        bool Disabled, Compiled, Neutral, Attached;
        TColor Expected;
    };
    // A marker that differs from the state colours and from the default frame colour, so a pen
    // that was left alone can be told from one that was repainted.
    const TColor untouched = 0x123456;
    // Columns are Disabled, Compiled, Neutral, Attached. The rows fix the precedence: Attached
    // leaves the pen alone whatever else is set, Disabled gives 0xC0C0C0 even when compiled,
    // Compiled gives 0x85C47D even when neutral, Neutral alone gives 0xC0C0C0, and no flag at all
    // gives 0x2222BD.
    const Row rows[] = {
        {true, true, false, false, 0xC0C0C0},   {false, true, false, false, 0x85C47D},
        {false, true, true, false, 0x85C47D},   {false, false, true, false, 0xC0C0C0},
        {false, false, false, false, 0x2222BD}, {true, false, false, true, untouched},
        {false, true, false, true, untouched},  {false, false, false, true, untouched},
    };
    TProbeElement* probe = NewProbe();
    for (const Row& row : rows) {
        probe->Disabled = row.Disabled;
        probe->Compiled = row.Compiled;
        probe->Neutral = row.Neutral;
        probe->Attached = row.Attached;
        probe->Frame.PenColor = untouched;
        probe->ShowCompileState();
        EXPECT_EQ(probe->Frame.PenColor, row.Expected)
            << row.Disabled << row.Compiled << row.Neutral << row.Attached;

        // The marker is set again because ShowCompileState may have repainted the pen.
        // ShowNormalFrame ignores the compile flags and restores FrameColor, except on attached
        // elements.
        probe->Frame.PenColor = untouched;
        probe->ShowNormalFrame();
        EXPECT_EQ(probe->Frame.PenColor, row.Attached ? untouched : probe->FrameColor);
    }
}

// The owner's notification runs synchronously inside SetValue, on the thread that called it. An
// owner's handler must therefore cope with running outside the GUI thread.
TEST_F(ElementTest, AttachedSubElementNotifiesItsOwnerAfterStoringOnTheCallingThread)
{
    auto* owner = new TProbeOwner(Sheet(0));
    std::thread::id worker;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        owner->Subs[1]->SetValue(7);
    });
    // Joining orders the worker's writes to the thread id and the owner's vectors before the reads
    // below, which use no lock.
    thread.join();
    ASSERT_EQ(owner->Notified, std::vector<double>{7});
    EXPECT_EQ(owner->NotifyThreads[0], worker);
    EXPECT_TRUE(owner->Subs[1]->Changed);

    int texts = 0;
    // Reading the text inside the callback proves that it was stored before the hook ran.
    owner->Subs[0]->OnText = [&](TAttachedBRElement* sender) {
        EXPECT_EQ(sender->GetText(), "t");
        ++texts;
    };
    owner->Subs[0]->SetText("t");
    EXPECT_EQ(texts, 1);
}

// Every accessor as the section sets and property rows call it: the value
// that reaches the element, what the caller's variable holds afterwards, and
// whether the edit handle was brought in line (NotifyChanged).
TEST_F(ElementTest, AccessorsApplyTheirLimitsAndNotify)
{
    const std::string ascii40(40, 'a');
    const std::string ascii31(31, 'b');
    const std::string ascii300(300, 'c');
    struct Row {
        const char* Name;
        std::function<std::string(TProbeElement&)> Apply; // returns what the caller sees
        std::function<std::string(TProbeElement&)> Read;  // the element afterwards
        std::string ExpectedCaller;
        std::string ExpectedElement;
        bool Notifies;
    };
    // The setter takes its argument by reference and may write to it. Each call therefore works on
    // a local copy, and the returned string shows what the caller's variable holds afterwards.
    auto setLeft = [](int v) {
        return [v](TProbeElement& e) { int x = v; e.SetLeft(x); return std::to_string(x); };
    };
    auto setTop = [](int v) {
        return [v](TProbeElement& e) { int x = v; e.SetTop(x); return std::to_string(x); };
    };
    auto setWidth = [](int v) {
        return [v](TProbeElement& e) { int x = v; e.SetElemWidth(x); return std::to_string(x); };
    };
    auto setHeight = [](int v) {
        return [v](TProbeElement& e) { int x = v; e.SetElemHeight(x); return std::to_string(x); };
    };
    auto left = [](TProbeElement& e) { int v = 0; e.GetLeft(v); return std::to_string(v); };
    auto top = [](TProbeElement& e) { int v = 0; e.GetTop(v); return std::to_string(v); };
    auto width = [](TProbeElement& e) { int v = 0; e.GetElemWidth(v); return std::to_string(v); };
    auto height = [](TProbeElement& e) { int v = 0; e.GetElemHeight(v); return std::to_string(v); };
    // Takes a member pointer so that one helper serves both text setters. They shorten what the
    // element stores, 32 bytes for Denom and 255 for Source, and leave the caller's string whole.
    // In the split-character row, 31 letters plus a two-byte character make 33 bytes; cutting at
    // 32 would halve that character, so it is dropped entirely and 31 bytes remain.
    auto setText = [](void (TBRElement::*setter)(std::string&), std::string text) {
        return [setter, text](TProbeElement& e) { std::string v = text; (e.*setter)(v); return v; };
    };
    auto denom = [](TProbeElement& e) { std::string v; e.GetDenom(v); return v; };
    auto source = [](TProbeElement& e) { std::string v; e.GetSource(v); return v; };

    // Positions from -9000 to 9000 are accepted; beyond that the element keeps its old value and
    // nothing is notified, while the caller's variable stays as passed. Sizes differ: -5 becomes 0
    // in both the element and the caller's variable, 9001 is rejected, and setting the present
    // size does not notify. INT_MIN has no positive counterpart in int, so that row catches a
    // limit check built on the absolute value.
    const Row rows[] = {
        {"position x 9000", setLeft(9000), left, "9000", "9000", true},
        {"position x 9001", setLeft(9001), left, "9001", "10", false},
        {"position x -20", setLeft(-20), left, "-20", "-20", true},
        {"position y 9001", setTop(9001), top, "9001", "20", false},
        {"position y -3", setTop(-3), top, "-3", "-3", true},
        {"position x -9000", setLeft(-9000), left, "-9000", "-9000", true},
        {"position x INT_MIN", setLeft(INT_MIN), left, std::to_string(INT_MIN), "10", false},
        {"position y -9001", setTop(-9001), top, "-9001", "20", false},
        {"size w -5", setWidth(-5), width, "0", "0", true},
        {"size w 9001", setWidth(9001), width, "9001", "40", false},
        {"size w unchanged", setWidth(40), width, "40", "40", false},
        {"size w 9000", setWidth(9000), width, "9000", "9000", true},
        {"size h -1", setHeight(-1), height, "0", "0", true},
        {"size h unchanged", setHeight(30), height, "30", "30", false},
        {"denom 40 bytes", setText(&TBRElement::SetDenom, ascii40), denom, ascii40, ascii40.substr(0, 32), true},
        {"denom split char", setText(&TBRElement::SetDenom, ascii31 + "\xC3\xA4"), denom, ascii31 + "\xC3\xA4", ascii31, true},
        {"denom short", setText(&TBRElement::SetDenom, "\xC3\xA4x"), denom, "\xC3\xA4x", "\xC3\xA4x", true},
        {"source 300 bytes", setText(&TBRElement::SetSource, ascii300), source, ascii300, ascii300.substr(0, 255), true},
        {"source formula", setText(&TBRElement::SetSource, "#5*2"), source, "#5*2", "#5*2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TProbeElement* probe = NewProbe();
        // These are the values that rejected rows expect to read back: left 10, top 20, width 40,
        // height 30. They also make 40 and 30 the unchanged sizes.
        probe->setGeometry(10, 20, 40, 30);
        // Puts the handle at a place that matches no row. If it later equals the probe's geometry,
        // NotifyChanged ran; if it is still here, it did not.
        probe->EditHandle->setGeometry(1, 1, 1, 1);
        EXPECT_EQ(row.Apply(*probe), row.ExpectedCaller);
        EXPECT_EQ(row.Read(*probe), row.ExpectedElement);
        if (row.Notifies)
            EXPECT_EQ(probe->EditHandle->geometry(), probe->geometry());
        else
            EXPECT_EQ(probe->EditHandle->geometry(), QRect(1, 1, 1, 1));
        delete probe;
    }
}

// The counters are read after both setters have run, so a value of 1 means that each hook fired
// once in total and not once per setter.
TEST_F(ElementTest, NameAndFormulaSettersCallTheirHooks)
{
    TProbeElement* probe = NewProbe();
    std::string name = "n";
    probe->SetDenom(name);
    std::string formula = "#1";
    probe->SetSource(formula);
    EXPECT_EQ(probe->UpdateLabelsCount, 1);
    EXPECT_EQ(probe->SourceChangedCount, 1);
}

TEST_F(ElementTest, FrameWidthColoursAndFlagsGoThroughTheirAccessors)
{
    TProbeElement* probe = NewProbe();
    (void)probe->grab(); // delivers the resize event still pending from creation
    // Taken after the grab, so the pending resize is already counted and the difference below
    // belongs to SetFrameWidth alone.
    const int resizesBefore = probe->PanelResizeCount;
    probe->EditHandle->setGeometry(1, 1, 1, 1);
    int width = 3;
    probe->SetFrameWidth(width);
    EXPECT_EQ(probe->FrameWidth, 3);
    EXPECT_EQ(probe->Frame.PenWidth, 3);
    // A new frame width triggers one panel resize although the element's own size stays the same,
    // because the frame takes its space from the inside.
    EXPECT_EQ(probe->PanelResizeCount, resizesBefore + 1);
    EXPECT_EQ(probe->LastResizeSender, probe);
    EXPECT_EQ(probe->EditHandle->geometry(), probe->geometry());

    TColor colour = 0x0000FF;
    probe->SetFrameColor(colour);
    EXPECT_EQ(probe->FrameColor, 0x0000FF);
    EXPECT_EQ(probe->Frame.PenColor, 0x0000FF);
    colour = 0x00FF00;
    probe->SetBckGndColor(colour);
    TColor read = 0;
    probe->GetBckGndColor(read);
    EXPECT_EQ(read, 0x00FF00);
    probe->GetFrameColor(read);
    EXPECT_EQ(read, 0x0000FF);

    // Flags are stored only: no notification.
    probe->EditHandle->setGeometry(1, 1, 1, 1);
    bool flag = true;
    probe->SetDisabled(flag);
    EXPECT_TRUE(probe->Disabled);
    auto* sender = new TProbeSender(Sheet(0));
    flag = false;
    sender->SetShowAnim(flag);
    EXPECT_FALSE(sender->ShowAnim);
    EXPECT_EQ(probe->EditHandle->geometry(), QRect(1, 1, 1, 1));

    // Setting the initial value also replaces the current one, which is why GetValue returns 2.5
    // without a reset.
    double initial = 2.5;
    probe->SetInitialValue(initial);
    double readInitial = 0;
    probe->GetInitialValue(readInitial);
    EXPECT_EQ(readInitial, 2.5);
    EXPECT_EQ(probe->GetValue(), 2.5);
}

TEST_F(ElementTest, ReadersNeverSeeATornTextWhileAnotherThreadReplacesIt)
{
    TProbeElement* probe = NewProbe();
    // Both texts have the same length but share no character, so any mixture of the two equals
    // neither and is counted as bad.
    const QString a(64, QChar('a'));
    const QString b(64, QChar('b'));
    // Stored before the writer starts, so even the earliest read finds one of the two permitted
    // texts.
    probe->StoreText(a);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        bool flip = false;
        while (std::chrono::steady_clock::now() < end) {
            probe->StoreText(flip ? a : b);
            probe->StoreValue(flip ? 1.0 : 2.0);
            flip = !flip;
        }
        done = true;
    });
    long reads = 0;
    // Failures are counted and checked once after the loop, since an assertion on each read could
    // flood the output.
    long bad = 0;
    while (!done) {
        const QString text = probe->GetText();
        const double value = probe->GetValue();
        if (text != a && text != b)
            ++bad;
        // 0.0 is allowed because a read may come before the writer's first StoreValue. Text and
        // value are fetched by separate calls, so the test does not expect them to belong to the
        // same round.
        if (value != 0.0 && value != 1.0 && value != 2.0)
            ++bad;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
    // Guards against an empty pass: if the loop had not run at all, zero bad reads would prove
    // nothing.
    EXPECT_GT(reads, 0);
}

TEST_F(ElementTest, RefreshListFollowsSheetAndElementOrder)
{
    TProbeElement* a = NewProbe();
    TProbeElement* skipped = NewProbe();
    TProbeElement* b = NewProbe();
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* c = NewProbe();
    for (TProbeElement* e : {a, b, c})
        e->Refresh = true;
    skipped->Refresh = false;
    // Moves the first sheet behind the second. The list must follow the new sheet order and,
    // within a sheet, the element order, which gives c, then a and b.
    TSheet::MoveSheet(0, 1);

    TBRElement::RebuildRefreshList();
    EXPECT_EQ(Context->RefreshList, (std::vector<TBRElement*>{c, a, b}));

    a->SetValue(1);
    c->KeepChanged = true;
    c->SetValue(1);
    TBRElement::RefreshChanged();
    TBRElement::RefreshChanged();
    EXPECT_EQ(a->UpdateDisplayCount, 1); // cleared its flag on the first tick
    EXPECT_EQ(b->UpdateDisplayCount, 0); // never changed
    EXPECT_EQ(c->UpdateDisplayCount, 2); // keeps its flag, redrawn every tick
    // The value change marks the element, but with Refresh off it was left out of the list, so the
    // tick passes it by.
    skipped->SetValue(1);
    TBRElement::RefreshChanged();
    EXPECT_EQ(skipped->UpdateDisplayCount, 0);
}

// A tick draws only what changed since the last one, and a change that came
// before its element was listed is drawn on the first tick after the listing.
TEST_F(ElementTest, RefreshTickDrawsChangesOnceAndLateListedOnes)
{
    // Setting Refresh does not list an element by itself; RebuildRefreshList does. The Changed
    // flag survives the tick in between, so the first tick after listing draws it, the second
    // finds nothing to do, and the new text brings the count to 2.
    TProbeElement* p = NewProbe();
    p->Refresh = true;
    p->SetValue(1);
    TBRElement::RefreshChanged(); // not listed yet
    EXPECT_EQ(p->UpdateDisplayCount, 0);
    TBRElement::RebuildRefreshList();
    TBRElement::RefreshChanged();
    TBRElement::RefreshChanged();
    EXPECT_EQ(p->UpdateDisplayCount, 1);
    p->SetText("x");
    TBRElement::RefreshChanged();
    EXPECT_EQ(p->UpdateDisplayCount, 2);
}

TEST_F(ElementTest, StreamingReachesOnlyEnabledStreamingElements)
{
    TProbeElement* streaming = NewProbe();
    TProbeElement* disabled = NewProbe();
    TProbeElement* plain = NewProbe();
    // Streaming is an opt-in and Disabled overrides it. The third probe keeps the default of false
    // and so gets no calls either.
    streaming->Streaming = true;
    disabled->Streaming = true;
    disabled->Disabled = true;
    TBRElement::StreamStartAll();
    TBRElement::StreamStopAll();
    EXPECT_EQ(streaming->StreamStarts, 1);
    EXPECT_EQ(streaming->StreamStops, 1);
    EXPECT_EQ(disabled->StreamStarts + disabled->StreamStops, 0);
    EXPECT_EQ(plain->StreamStarts + plain->StreamStops, 0);
}

TEST_F(ElementTest, CompileStateDisplayIsGatedAndShowsHiddenElements)
{
    // Compile states are shown when Display is set while neither Connected nor EditMode is. The
    // last two rows each break one of those conditions, and the second switches the display itself
    // off.
    struct Row {
        bool Display, Connected, EditMode, Shown;
    };
    const Row rows[] = {
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Display << row.Connected << row.EditMode);
        // This probe is left uncompiled and not neutral, which is the state that yields 0x2222BD.
        TProbeElement* red = NewProbe();
        TProbeElement* hidden = NewProbe();
        TProbeElement* off = NewProbe();
        auto* owner = new TProbeOwner(Sheet(0));
        hidden->HideInRun = true;
        hidden->Compiled = true;
        off->Disabled = true;
        owner->Subs[0]->HideInRun = true;
        owner->Subs[0]->Frame.PenColor = 0x123456;
        // Starts from the run view, where HideInRun and Disabled elements are hidden.
        // ShowCompileStateAll then has to bring both back, or leave them hidden when the gate is
        // closed.
        TBRElement::SetHiddenElementsVisible(false);
        EXPECT_TRUE(hidden->isHidden());
        EXPECT_TRUE(off->isHidden());
        EXPECT_FALSE(owner->Subs[0]->isHidden()); // never counted for hiding

        Context->CompileStateDisplay = row.Display;
        Terminal.Connected = row.Connected;
        Context->EditMode = row.EditMode;
        TBRElement::ShowCompileStateAll();
        EXPECT_EQ(Context->CompileStateShown, row.Shown);
        EXPECT_EQ(red->Frame.PenColor, row.Shown ? 0x2222BD : 0xC0C0C0);
        EXPECT_EQ(hidden->Frame.PenColor, row.Shown ? 0x85C47D : 0xC0C0C0);
        EXPECT_EQ(hidden->isHidden(), !row.Shown);
        EXPECT_EQ(off->isHidden(), !row.Shown);
        EXPECT_EQ(owner->Subs[0]->Frame.PenColor, 0x123456);

        Terminal.Connected = false;
        // The same expectations hold for every row: either the shown states are undone, or nothing
        // was shown and the frames and hidden elements are still as they were.
        TBRElement::HideCompileStateAll();
        EXPECT_FALSE(Context->CompileStateShown);
        EXPECT_EQ(red->Frame.PenColor, 0xC0C0C0);
        EXPECT_TRUE(hidden->isHidden());
        EXPECT_TRUE(off->isHidden());
        EXPECT_EQ(owner->Subs[0]->Frame.PenColor, 0x123456);
        // Clears the sheet before the next row creates its own set, as the static calls work on
        // all elements and not just on this row's.
        TSheet::DeleteElements(Sheet(0));
    }
}

TEST_F(ElementTest, HidingCompileStatesWhileNoneAreShownChangesNothing)
{
    TProbeElement* probe = NewProbe();
    TProbeElement* hidden = NewProbe();
    hidden->HideInRun = true;
    // The colour is set by hand while CompileStateShown is still false. A call that restored
    // frames without checking that flag would overwrite it and hide the second probe.
    probe->Frame.PenColor = 0x2222BD;
    ASSERT_FALSE(hidden->isHidden());
    TBRElement::HideCompileStateAll();
    EXPECT_EQ(probe->Frame.PenColor, 0x2222BD);
    EXPECT_FALSE(hidden->isHidden());
}

TEST_F(ElementTest, ValueMessagesArriveInTheGuiThreadInOrderAndSkipFreedElements)
{
    TProbeElement* a = NewProbe();
    TProbeElement* b = NewProbe();
    TProbeElement* gone = NewProbe();
    std::vector<std::int32_t> log;
    a->SharedLog = &log;
    b->SharedLog = &log;
    gone->SharedLog = &log;
    std::thread poster([&] {
        TBRElement::PostValueMessage(a, 1);
        TBRElement::PostValueMessage(gone, 99);
        TBRElement::PostValueMessage(b, 2);
        TBRElement::PostValueMessage(a, 3);
    });
    // After the join all four messages are queued, so the empty log shows that posting does not
    // run the handler directly.
    poster.join();
    EXPECT_TRUE(log.empty()); // posted, not delivered yet
    // Freed while its message 99 is still queued. Delivery must drop that message without touching
    // the element, and the remaining ones must keep their posting order across both receivers.
    delete gone;
    Pump();
    EXPECT_EQ(log, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(a->HandledInGui);
}

TEST_F(ElementTest, CloneCopiesEverySetValueOntoTheCurrentSheetAtTheOrigin)
{
    TProbeElement* original = NewProbe();
    original->setGeometry(30, 40, 50, 60);
    std::string text = "Temperatur";
    original->SetDenom(text);
    text = "#5*2";
    original->SetSource(text);
    int width = 3;
    original->SetFrameWidth(width);
    TColor colour = 0x112233;
    original->SetFrameColor(colour);
    colour = 0x445566;
    original->SetBckGndColor(colour);
    bool disabled = true;
    original->SetDisabled(disabled);
    // These values belong to the probe subclass, so finding them in the copy shows that cloning
    // carries derived state along with the base properties.
    original->ProbeVal[1] = 11;
    original->ProbeVal[2] = 22;
    original->ProbeVal[3] = 33;

    // The clone goes to the current sheet and not to the original's, so the second tab is
    // activated first. It keeps the size of 50 by 60 but is placed at 0, 0.
    Strip.AddTab();
    Strip.SetActiveTab(1);
    original->Clone();
    auto* copy = dynamic_cast<TProbeElement*>(original->LastClone);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(Holds(Sheet(1)->Elements, copy));
    EXPECT_EQ(copy->parentWidget(), Sheet(1));
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    EXPECT_EQ(copy->size(), QSize(50, 60));
    EXPECT_EQ(copy->Denom, "Temperatur");
    EXPECT_EQ(copy->Source, "#5*2");
    EXPECT_EQ(copy->FrameWidth, 3);
    EXPECT_EQ(copy->FrameColor, 0x112233);
    EXPECT_EQ(copy->Frame.BrushColor, 0x445566);
    EXPECT_TRUE(copy->Disabled);
    EXPECT_EQ(copy->ProbeVal[1], 11);
    EXPECT_EQ(copy->ProbeVal[2], 22);
    EXPECT_EQ(copy->ProbeVal[3], 33);
    EXPECT_EQ(copy->EditHandle->geometry(), copy->geometry());
    EXPECT_EQ(original->pos(), QPoint(30, 40));
}

TEST_F(ElementTest, DestructionLeavesEveryListAndFreesTheHandle)
{
    TProbeElement* probe = NewProbe();
    // Registers the probe everywhere it can leave a pointer behind: the refresh list, a listener
    // channel and a trigger channel, besides the sheet and the edit panel it joined on creation.
    probe->Refresh = true;
    TBRElement::RebuildRefreshList();
    Terminal.AddListener(5, probe);
    Terminal.AddTrigger(6, probe);
    TEditPanel* panel = Sheet(0)->EditPanel;
    ASSERT_EQ(panel->HandleList.size(), 1u);
    // QPointer turns null when its object is destroyed, so the handle's end can be checked without
    // touching freed memory.
    QPointer<TEditComp> handle = probe->EditHandle.data();

    delete probe;
    EXPECT_TRUE(Sheet(0)->Elements.empty());
    EXPECT_TRUE(Context->RefreshList.empty());
    EXPECT_EQ(Terminal.Channels[5].Listeners.Count(), 0);
    EXPECT_EQ(Terminal.Channels[6].Triggers.Count(), 0);
    EXPECT_TRUE(panel->HandleList.empty());
    EXPECT_TRUE(handle.isNull());
    EXPECT_EQ(TSheet::IndexOfElement(probe), -1);
}

TEST_F(ElementTest, AnOwnerTakesItsSubElementsWithIt)
{
    auto* owner = new TProbeOwner(Sheet(0));
    TAttachedBRElement* sub = owner->Subs[0];
    Terminal.AddListener(3, sub);
    // The three entries are the owner and its two sub-elements. Deleting the owner destroys the
    // subs as its child widgets, and each must still take itself out of the sheet and the
    // terminal.
    ASSERT_EQ(Sheet(0)->Elements.size(), 3u);
    delete owner;
    EXPECT_TRUE(Sheet(0)->Elements.empty());
    EXPECT_EQ(Terminal.Channels[3].Listeners.Count(), 0);
}

TEST_F(ElementTest, TheFormulaEngineCompilesAndFeedsElementsOfEverySheet)
{
    InitFormulaEngine();
    TProbeElement* input = NewProbe();
    Strip.AddTab();
    Strip.SetActiveTab(1);
    TProbeElement* second = NewProbe();
    for (TProbeElement* probe : {input, second}) {
        probe->Direction = fdNumberIn;
        probe->Refresh = true;
    }
    std::string formula = "#5*2";
    input->SetSource(formula);
    formula = "#5+1";
    second->SetSource(formula);

    // Collects elements across sheets in sheet order, so the probe on the first sheet comes first
    // although the second sheet is active.
    const UCalculate::TElementList elements = TBRElement::FormulaElements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], input);
    // Compiles the formulas and rebuilds the refresh list through the callback, so both probes are
    // listed without a direct call here.
    UCalculate::PrepareRun(Terminal, elements, &TBRElement::RebuildRefreshList);
    EXPECT_TRUE(input->Compiled);
    EXPECT_EQ(Context->RefreshList.size(), 2u);

    TFormulaEvaluator evaluator(&TBRElement::FormulaOf);
    Terminal.SetEvaluator(&evaluator);
    // The frame puts 3 on channel 5, which both formulas read: 3*2 gives 6 on the first sheet and
    // 3+1 gives 4 on the second.
    EXPECT_TRUE(Terminal.ReceiveFrame("#5F3;", nullptr, true));
    EXPECT_EQ(input->GetValue(), 6.0);
    EXPECT_EQ(second->GetValue(), 4.0);
    EXPECT_TRUE(input->Changed);
    // The evaluator is a local object, so the terminal must let go of it before the test returns.
    Terminal.SetEvaluator(nullptr);
}

TEST_F(ElementTest, AFreedElementLeavesThePropertyEditorsElement)
{
    TProbeElement* edited = NewProbe();
    TProbeElement* other = NewProbe();
    TPropertyEditor::CurrentElement = edited;
    // Freeing an unrelated element must leave the editor's reference alone; it is cleared when the
    // edited element itself goes, so the editor is not left pointing at freed memory.
    delete other;
    EXPECT_TRUE(TPropertyEditor::CurrentElement == TFLObjectRef(edited));
    delete edited;
    EXPECT_FALSE(TPropertyEditor::CurrentElement);
}
