/*
 * Builds the program's long-lived objects in a fixed order, completes the start from the event
 * loop, and takes the objects down again. Init creates the sheets, dialogs, file sections and the
 * terminal, then queues SecondInit, which reads the settings file, applies the start choices and
 * evaluates the command line. Shutdown ends the connection and saves; Release cuts the links
 * between the objects and frees those held here. All of them work on one static TObjects, which
 * the getters at the end read, so a getter for an object gives null until that object is built.
 */
#include "shell/uInit.h"

#include "elements/uElementCatalogue.h"
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uOperatorTable.h"
#include "formula/udynamicfunctions.h"
#include "foundation/uBenchMarks.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFormatSettings.h"
#include "foundation/uNotifys.h"
#include "foundation/uPictureCache.h"
#include "foundation/uRunCycle.h"
#include "foundation/uSettings.h"
#include "foundation/uTerminal.h"
#include "foundation/uTickCount.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetBckgnd.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uPortRegistry.h"
#include "ports/uTerm.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "shell/uAbout.h"
#include "shell/uCmdArgs.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uLangStrings.h"
#include "shell/uLangUpdate.h"
#include "shell/uMain.h"
#include "shell/uSettingLoader.h"
#include "shell/uSheetSelect.h"
#include "shell/uShellElements.h"
#include "shell/uTrafficBinding.h"
#include "shell/uViewMode.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Where the project's general section finds the compile-state switch and its
// check box; the console's values stay in the plain holder until the console
// binds them.
class TShellGeneralSettings final : public TGeneralSettingsHolder {
public:
    bool CompileStateDisplay() const override { return TShellElements::CompileStateDisplay(); }
    void SetCompileStateDisplay(bool on) override { TShellElements::SetCompileStateDisplay(on); }
    void SetCompileStateCheckBox(bool on) override
    {
        // Before Init and after Release there is no main form, and the call does nothing.
        if (TMainForm* form = TGlobal::MainForm())
            form->CheckBoxCompileState->setChecked(on);
    }
};

// The objects that Init builds. Widgets belong to the main window (Qt
// parents); the rest is held here.
struct TObjects {
    // Qt deletes these widgets with their parents; a QPointer turns null at that moment, so its
    // getter cannot hand out a dead widget.
    QPointer<TMainForm> MainForm;
    QPointer<TRunSheet> RunSheet;
    QPointer<TTabBar> TabBar;
    QPointer<QWidget> InterfaceSheet;
    QPointer<QWidget> TerminalSheet;
    QPointer<QWidget> ConsoleSheet;
    QPointer<TEmbeddedModalFormManager> ModalHost;
    QPointer<TFormAbout> FormAbout;
    QPointer<QWidget> FormGlobalSettings;
    std::unique_ptr<TEmbeddedModalFormItem> AboutItem;
    std::unique_ptr<TEmbeddedModalFormItem> SettingsItem;
    std::unique_ptr<TVirtualTickcount64> TickCounter;
    std::unique_ptr<TTerm> Term;
    std::unique_ptr<TTerminal> Terminal;
    // Borrowed from Terminal in CreateTerminal: Release sets it to null before it frees the
    // terminal.
    TRunCycle* Cycle = nullptr; // the bus's own connection cycle
    TShellElements Elements;
    TShellGeneralSettings GeneralSettings;
    // The names given to Step, in the order they were reached.
    std::vector<std::string> Trace;
    int SecondInitCount = 0;
    int ShutdownCount = 0;
    // True from the end of Init until SecondInit starts or Release calls it off.
    bool SecondInitPending = false;
    // The settings file was read to its end (or is missing): only then may
    // the close write it, since settings not read would overwrite the
    // user's with start values.
    bool SettingsRead = false;
    bool Ready = false;
};

// Built on the first call, so a caller finds it ready whatever the order of static initialisation.
TObjects& Objects()
{
    static TObjects objects;
    return objects;
}

// In Init the call follows the work it names, so the last entry of the trace tells how far the
// start got.
void Step(const char* name)
{
    Objects().Trace.emplace_back(name);
    // Each step in the measuring marks too, to show where start-up goes.
    uBenchMarks::Mark(name);
}

// A page of the page area: fills Panel1, hidden, with the main window's font.
QWidget* CreatePage(TMainForm& form, const char* name)
{
    auto* page = new QWidget(form.Panel1);
    page->setObjectName(QString::fromLatin1(name));
    page->setFont(form.font());
    page->hide();
    // The pages and the run sheet share grid cell (0, 0): they lie on top of each other, and the
    // visible one fills the panel. The cast is unchecked, so Panel1 must already have a
    // QGridLayout.
    static_cast<QGridLayout*>(form.Panel1->layout())->addWidget(page, 0, 0);
    return page;
}

void CreateRunSheet(TMainForm& form)
{
    auto* sheet = new TRunSheet(form.Panel1);
    // Only family and size come from the form; the sheet's other font attributes stay as they are.
    QFont font = sheet->font();
    font.setFamily(form.font().family());
    font.setPointSize(form.font().pointSize());
    sheet->setFont(font);
    static_cast<QGridLayout*>(form.Panel1->layout())->addWidget(sheet, 0, 0);
    sheet->show();
    Objects().RunSheet = sheet;
}

void CreateTabBar(TMainForm& form)
{
    auto* bar = new TTabBar(form.Menue, 5);
    // With a form 1000 pixels wide the bar gets 745, runs from 120 to 865 and leaves 135 free at
    // the right.
    bar->setGeometry(120, 0, form.width() - 255, 30);
    bar->Captions = TLanguage::TabCaptions();
    bar->Widths = {100, 100, 100, 100, 100};
    // The first tab is selected while no change handler is bound, so that no
    // run-mode operation runs during start-up.
    bar->SetTabIndex(0);
    bar->SetColor(0xC0C0C0);
    bar->UpdateLayout();
    bar->OnChange = [](TTabBar* sender) { TSheetSelect::TabChange(sender); };
    bar->show();
    Objects().TabBar = bar;
}

void CreateDialogs(TMainForm& form)
{
    TObjects& o = Objects();
    // The manager comes first, because both dialog items are constructed with its pointer.
    o.ModalHost = new TEmbeddedModalFormManager(&form);
    o.ModalHost->SetContentPanel(form.Panel1);

    auto* about = new TFormAbout(&form);
    about->hide();
    o.FormAbout = about;
    o.AboutItem = std::make_unique<TEmbeddedModalFormItem>(o.ModalHost.data(), about);
    o.AboutItem->ShowOK = true;
    // "OK" until the first language switch puts "Schließen" there.
    o.AboutItem->CaptionOK = QStringLiteral("OK");
    o.AboutItem->ShowClose = false;
    o.AboutItem->ShowTitle = true;
    o.AboutItem->Title = Tr(uabout::saboutbrenlo);

    auto* settings = new TFormGlobalSettings(&form);
    settings->hide();
    o.FormGlobalSettings = settings;
    o.SettingsItem = std::make_unique<TEmbeddedModalFormItem>(o.ModalHost.data(), settings);
    o.SettingsItem->ShowOK = true;
    o.SettingsItem->CaptionOK = Tr(ulangstrings::sok);
    o.SettingsItem->ShowClose = true;
    o.SettingsItem->CaptionClose = Tr(ulangstrings::sabbrechen);
    o.SettingsItem->ShowTitle = true;
    o.SettingsItem->Title = Tr(ulangstrings::sglobaleeinst);
}

// Joins the bus to the ports, the elements and the window. Init must have made o.Term before,
// together with the terminal page: HookBus takes it by reference, so it may not be null here.
void CreateTerminal(TMainForm& form)
{
    TObjects& o = Objects();
    o.Terminal = std::make_unique<TTerminal>();
    uTerminal::SetTerminal(o.Terminal.get());
    o.Terminal->SetEvaluator(&TShellElements::Evaluator());
    o.Cycle = &o.Terminal->Run();
    TBRPortRegistry::Install(*o.Terminal, o.Term.get());
    o.Cycle->SetElements(&o.Elements);
    uTrafficBinding::HookBus(*o.Terminal, *o.Cycle, *o.Term);
    // Naming the form as context lets Qt drop the connection when the form is destroyed, so the
    // captured reference cannot outlive it. The same holds for the two connections below.
    QObject::connect(o.Cycle, &TRunCycle::StateShown, &form,
                     [&form](int, TColor colour, const QString& caption, bool alive) {
                         form.ShowConnectState(colour, caption, alive);
                     });
    QObject::connect(o.Cycle, &TRunCycle::BlinkShown, &form, [&form](TColor colour) { form.ShowBlink(colour); });
    QObject::connect(o.Cycle, &TRunCycle::InterfaceTabRequested, &form, [] {
        // The bar is looked up at each request instead of captured, so a bar already deleted is
        // simply skipped.
        if (TTabBar* bar = TGlobal::TabBar())
            bar->SetTabIndex(TSheetSelect::TabInterface);
    });
    TNotifys::SetView(&form);
}

// Each class's file set now; its editor listing (a page of widgets, some
// hundred kilobytes) when an element of the class is first edited.
void BuildElementClasses()
{
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.BuildFLSet)
            c.BuildFLSet();
}

// Blocks the GUI thread, so no event is handled meanwhile; with PauseMs at 0 or below the start
// goes straight on.
void Pause()
{
    if (TGlobal::PauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(TGlobal::PauseMs));
}

} // namespace

// The order of the steps carries dependencies: the edit panel and the tab strip take the run
// sheet, CreateTerminal takes the TTerm made with the terminal page, and the tab selection near
// the end uses the bar without a check. Moving a step above the one that builds its object would
// hand it null.
void TGlobal::Init(TMainForm& form)
{
    TObjects& o = Objects();
    o.MainForm = &form;
    TViewMode::Reset();
    // Trace, counters and flags start afresh, so an Init after a Release does not inherit the
    // state of the run before.
    o.Trace.clear();
    o.SecondInitCount = 0;
    o.ShutdownCount = 0;
    o.SettingsRead = false;
    o.Ready = false;

    uDebugLog::DebugLn("######");
    Step("Trace");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    form.setFont(font);
    Step("MainFormFont");
    TFileHandling::UpdateTitle(false);
    Step("UpdateTitle");
    o.TickCounter = std::make_unique<TVirtualTickcount64>(&form);
    Step("TVirtualTickcount64");
    CreateRunSheet(form);
    Step("RunSheet");
    TShellElements::EditPanelInit(o.RunSheet);
    TShellElements::InitSheets();
    Step("TEditPanel.Init+TSheet.InitSheets");
    TShellElements::CreateTabStrip(o.RunSheet);
    Step("TTabLeiste");
    Pause();
    Step("Pause");
    uDrawHelpers::InitMeasureBitmap();
    Step("InitMeasureBitmap");
    // The element clipboard has no object of its own: its format is named
    // when it is used.
    Step("TCopyPaste");
    Step("TSheetSelect");
    CreateTabBar(form);
    Step("TTabBar");
    TPropertyEditor::SetHost(&form, form.PanelProperties);
    // The hook holds a reference to the form; Release clears it, so that it is not called for a
    // window that is gone.
    TPropertyEditor::PanelResizeHook = [&form] { form.PanelPropertiesResize(); };
    TPropertyEditor::EEInit();
    TPropertyEditor::CloseEditor();
    Step("TPropertyEditor.EEInit+CloseEditor");
    TSheetBckgnd::BuildListing();
    Step("TSheetBckgnd.BuildListing");
    uTrafficBinding::ChannelTableCreate();
    Step("TChannelTable");
    o.InterfaceSheet = CreatePage(form, "InterfaceSheet");
    uTrafficBinding::InterfaceSheetInit();
    Step("InterfaceSheet");
    o.TerminalSheet = CreatePage(form, "TerminalSheet");
    // Made before the view and the bus, which take it by reference. TBRPort gets a plain pointer,
    // which Release takes back before it frees the object.
    o.Term = std::make_unique<TTerm>();
    TBRPort::SetTerm(o.Term.get());
    uTrafficBinding::CreateTerminalView(o.TerminalSheet, form, *o.Term);
    uTrafficBinding::TermClearAll();
    Step("TerminalSheet+TTerm");
    o.ConsoleSheet = CreatePage(form, "ConsoleSheet");
    uTrafficBinding::CreateConsole(o.ConsoleSheet, form);
    uTrafficBinding::ConsClear();
    Step("ConsoleSheet+TCons");
    CreateDialogs(form);
    Step("TEmbeddedModalFormManager");
    // CreateDialogs has built both forms already, so these two marks have no work of their own to
    // measure.
    Step("FormAbout");
    Step("FormGlobalSettings");
    TFileLoad::Init();
    TSheet::BuildFLSet();
    TProjectGeneralSettings::Init();
    // Instance is used unchecked, so the Init above has to come first. The target wraps
    // o.GeneralSettings, through which the project's general section reaches the compile-state
    // switch and its check box.
    TProjectGeneralSettings::Instance->SetTarget(&uTrafficBinding::SettingsTarget(o.GeneralSettings));
    TComPort::BuildFLSet();
    TUDPPort::BuildFLSet();
    TURLPort::BuildFLSet();
    Step("ProjectFileSets");
    TComPort::PortCreate();
    Step("TComPort.PortCreate");
    TShellElements::CreateRefreshList();
    Step("TBRElement.CreateRefreshList");
    // Only the sections are registered here, and the start choices get their defaults, both off.
    // The file itself is read in SecondInit.
    TSettingLoad::Init();
    TGlobalSettingsSection::Init();
    Step("TSettingLoad.Init+TGlobalSettings.Init");
    uOperatorTable::InitOperators();
    UFunctions::InitFunctions();
    udynamicfunctions::InitDynaFunctions();
    TInterpreter::Init();
    Step("FormulaEngine");
    BuildElementClasses();
    Step("ElementClasses");
    CreateTerminal(form);
    Step("TTerminal");
    TFileHandling::Create(form.Panel1);
    Step("TFileHandling");
    TShellElements::SetCompileStateDisplay(true);
    Step("CompileStateDisplay");
    TLanguage::Start();
    Step("LangCode");
    TFormatSettings::LongTimeFormat = "hh:nn.ss";
    TFormatSettings::ThousandSeparator = '\'';
    Step("FormatSettings");
    uTrafficBinding::AddSerialDeviceNames();
    Step("AddSerialDeviceNames");
    // Unlike the first selection in CreateTabBar, this one comes with the change handler bound;
    // the sheets, the pages and the terminal all exist by now.
    o.TabBar->SetTabIndex(TSheetSelect::TabEdit);
    Step("SelectEditTab");
    TShellElements::SyncHandles();
    if (o.RunSheet)
        o.RunSheet->update();
    Step("SyncHandles");
    o.SecondInitPending = true;
    // A zero timer fires only from an event loop, so SecondInit cannot start inside Init. With the
    // form as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, &form, [] { TGlobal::SecondInit(); });
    Step("HookSecondInit");
}

void TGlobal::SecondInit()
{
    TObjects& o = Objects();
    // Runs once: a nested event loop finds the hook gone.
    if (!o.SecondInitPending)
        return;
    // Lowered before processEvents, so that a call arriving from in there returns at once.
    o.SecondInitPending = false;
    // Idle means the window's pending show, first paint and activation are
    // done: the project then loads into a window that is up, and Qt's walk
    // over every widget on activation does not meet the project's elements.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Leaving here keeps Ready false, SecondInitCount at 0 and the settings file unread, so the
    // close does not write it either.
    if (o.ShutdownCount > 0)
        return; // closed meanwhile: nothing more to start
    ++o.SecondInitCount;
    uDebugLog::DebugLn("SecondInit");
    Step("SecondInit");
    TShellElements::SyncHandles();
    if (o.RunSheet)
        o.RunSheet->update();
    Step("SecondInit.SyncHandles");
    TLanguage::FillAboutTexts();
    Step("TFormAbout.FillTexts");
    // ApplyAtStart uses the fields that this read fills, so it must follow. The command line comes
    // after both and works on the state they leave, including a project loaded at start. A failed
    // read does not stop the start; it only leaves SettingsRead false.
    o.SettingsRead = TSettingLoad::LoadSettings();
    Step("TSettingLoad.LoadSettings");
    TGlobalSettingsSection::ApplyAtStart();
    Step("TGlobalSettings.ApplyAtStart");
    TCmdArgs::Evaluate(TCmdArgs::ProgramParams());
    Step("TCmdArgs.Evaluate");
    uTrafficBinding::AdaptFontSizes();
    Step("AdaptFontSizes");
    o.Ready = true;
    uBenchMarks::Mark("ready");
}

// Ends the running work but frees nothing: the bus disconnects, a dialog shown in the window is
// cancelled, and the settings are saved while the sections are still registered. Raising the count
// first also tells a SecondInit waiting in processEvents to go no further.
void TGlobal::Shutdown()
{
    TObjects& o = Objects();
    ++o.ShutdownCount;
    if (o.Cycle)
        o.Cycle->Disconnect();
    if (o.ModalHost)
        o.ModalHost->CancelModal();
    if (o.SettingsRead)
        TSettingLoad::SaveSettings();
    uDebugLog::DebugLn("- Brenlo - Close -");
}

// Undoes Init from the links inwards: whoever holds a plain pointer is given null first, and the
// object behind it is freed afterwards. The terminal, for instance, leaves the port registry,
// loses its cycle's connections and is withdrawn from uTerminal before its reset. The pages, the
// tab bar and the dialogs are not deleted here, as they belong to their Qt parents.
void TGlobal::Release()
{
    TObjects& o = Objects();
    // A SecondInit still in the queue finds the flag down and does nothing.
    o.SecondInitPending = false;
    if (o.Cycle)
        o.Cycle->Disconnect();
    TNotifys::SetView(nullptr);
    if (TProjectGeneralSettings::Instance)
        TProjectGeneralSettings::Instance->SetTarget(nullptr);
    // The ports go while the TTerm they were given and the bus still exist; both are freed further
    // down.
    TBRPort::FreeAll();
    TLanguage::Release();
    uTrafficBinding::Release(o.Terminal.get(), o.Cycle);
    if (o.Terminal)
        TBRPortRegistry::Uninstall(*o.Terminal);
    TBRPort::SetTerm(nullptr);
    if (o.Cycle) {
        // Cuts every connection that starts at the cycle, so no state or blink signal sent while
        // the terminal is torn down reaches the window.
        QObject::disconnect(o.Cycle, nullptr, nullptr, nullptr);
        o.Cycle->SetElements(nullptr);
    }
    o.Cycle = nullptr;
    uTerminal::SetTerminal(nullptr);
    o.Terminal.reset();
    o.Term.reset();
    o.AboutItem.reset();
    o.SettingsItem.reset();
    TPropertyEditor::PanelResizeHook = nullptr;
    TPropertyEditor::EEInit();
    TPropertyEditor::SetHost(nullptr, nullptr);
    TShellElements::ReleaseAll();
    // The sheets went with the elements: their pictures are no one's now.
    uPictureCache::Release();
    TSettingLoad::Release();
    o.TickCounter.reset();
    // MainForm() gives null from here on, even if the window lives a little longer; TFileKeys then
    // no longer takes Ctrl+S and Ctrl+O for it.
    o.MainForm = nullptr;
}

TMainForm* TGlobal::MainForm()
{
    return Objects().MainForm.data();
}

TRunSheet* TGlobal::RunSheet()
{
    return Objects().RunSheet.data();
}

TTabBar* TGlobal::TabBar()
{
    return Objects().TabBar.data();
}

QWidget* TGlobal::InterfaceSheet()
{
    return Objects().InterfaceSheet.data();
}

QWidget* TGlobal::TerminalSheet()
{
    return Objects().TerminalSheet.data();
}

QWidget* TGlobal::ConsoleSheet()
{
    return Objects().ConsoleSheet.data();
}

// TFileKeys asks this before it takes a key and reads null as no dialog being shown.
TEmbeddedModalFormManager* TGlobal::ModalHost()
{
    return Objects().ModalHost.data();
}

// The item stays owned here and is gone after Release, so a caller should not keep the pointer.
TEmbeddedModalFormItem* TGlobal::AboutItem()
{
    return Objects().AboutItem.get();
}

TEmbeddedModalFormItem* TGlobal::SettingsItem()
{
    return Objects().SettingsItem.get();
}

QWidget* TGlobal::FormAbout()
{
    return Objects().FormAbout.data();
}

// Handed out as a plain QWidget: a caller needs a cast to TFormGlobalSettings to reach
// LoadFromSettings or ApplyToSettings.
QWidget* TGlobal::FormGlobalSettings()
{
    return Objects().FormGlobalSettings.data();
}

TTerminal* TGlobal::Terminal()
{
    return Objects().Terminal.get();
}

TRunCycle* TGlobal::Cycle()
{
    return Objects().Cycle;
}

TVirtualTickcount64* TGlobal::TickCounter()
{
    return Objects().TickCounter.get();
}

// Refers to the live list, which grows with each step and is emptied by the next Init; a caller
// that wants to keep a state must copy it.
const std::vector<std::string>& TGlobal::StartupTrace()
{
    return Objects().Trace;
}

// 0 until SecondInit has passed its check for a close, then 1; the next Init sets it back.
int TGlobal::SecondInitCount()
{
    return Objects().SecondInitCount;
}

// Turns true once the command line has been evaluated. Shutdown and Release leave it as it is;
// only a new Init lowers it.
bool TGlobal::Ready()
{
    return Objects().Ready;
}

// Counts the calls of Shutdown since the last Init.
int TGlobal::ShutdownCount()
{
    return Objects().ShutdownCount;
}
