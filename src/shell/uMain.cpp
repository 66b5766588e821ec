/*
 * Builds the main window's widgets in code and passes their input on to the units that do the
 * work. The constructor runs the Build methods first and LayoutRightEdge after them, because the
 * layout touches widgets from several of them; later each resize runs the layout again. Click
 * handlers hold little logic: they fetch the shared objects from TGlobal, which are null before
 * Init and after Release, and do nothing when one they need is absent. Status travels the other
 * way, through ShowConnectState, ShowBlink, ShowNotice and HideNotices, which only change how
 * existing widgets look.
 */
#include "shell/uMain.h"

#include "elements/uElementCatalogue.h"
#include "elements/uMenuPictures.h"
#include "formula/uMemFunctions.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uNotifys.h"
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uSendAnim.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetBckgnd.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/uRibbonButton.h"
#include "framework/widgets/uRibbonScroller.h"
#include "framework/widgets/uTabBar.h"
#include "framework/widgets/uTextBindings.h"
#include "ports/uBRPort.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "shell/uAbout.h"
#include "shell/uFileHandling.h"
#include "shell/uFileKeys.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uInit.h"
#include "shell/uLangStrings.h"
#include "shell/uLangUpdate.h"
#include "shell/uMainPictures.h"
#include "shell/uMainTexts.h"
#include "shell/uSettingLoader.h"
#include "shell/uSheetSelect.h"
#include "shell/uShellElements.h"
#include "shell/uTrafficBinding.h"
#include "shell/uViewMode.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>

using uDrawHelpers::ToQColor;

namespace {

// TColor values are turned into Qt colours by ToQColor where they are used. SwatchPen frames the
// two console colour fields at rest, SwatchHoverPen while the mouse is over them; eventFilter
// switches between the two.
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor GroupTitleColor = 0x808080;
constexpr TColor SwatchHoverPen = 0xD0A886;
constexpr TColor SwatchPen = 0xB4B4B4;

// Without the auto-fill flag a child widget would leave its background to its parent and the
// colour would not show. The palette is copied, changed and set back, so its other roles stay as
// they were.
void SetBackground(QWidget* widget, TColor colour)
{
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    widget->setPalette(p);
}

// Makes a ribbon button. A null caption gives a button with a picture only, as on the floating
// view panels; otherwise the text is bound, so a language switch reaches the button without
// further code.
TRibbonButton* Ribbon(QWidget* page, const char* name, const TKeyedText* caption, QRect bounds)
{
    auto* b = new TRibbonButton(page);
    b->setObjectName(QString::fromLatin1(name));
    if (caption)
        uTextBindings::Bind(
            b, [b](const QString& text) { b->SetCaption(text); }, *caption);
    b->SetAlpha(uMainPictures::RibbonKey);
    // The picture is looked up by object name, so the name must be set before this line, and
    // renaming a button also changes which picture is asked for.
    b->SetPicture(uMainPictures::ForButton(b->objectName()));
    b->PicLeft = 3;
    b->PicTop = 3;
    b->TextLeft = 30;
    b->setGeometry(bounds);
    return b;
}

// Puts a small grey heading at the top of a ribbon page. The callers give it the same x as the
// first control of its group, so the two have to be moved together.
QLabel* GroupTitle(QWidget* page, const TKeyedText& text, int x)
{
    auto* label = new QLabel(page);
    uTextBindings::Caption(label, text);
    QFont f = label->font();
    f.setPointSize(7);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(GroupTitleColor));
    label->setPalette(p);
    label->move(x, 1);
    return label;
}

// Makes a read-only help box. The text goes in as plain text, so characters such as # or < in a
// translation are shown as they stand.
QPlainTextEdit* HelpMemo(QWidget* page, const char* name, const TKeyedText& text, QRect bounds)
{
    auto* memo = new QPlainTextEdit(page);
    uTextBindings::Bind(
        memo, [memo](const QString& s) { memo->setPlainText(s); }, text);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setGeometry(bounds);
    return memo;
}

QFrame* Shape(QWidget* parent, const char* name, QRect bounds, TColor brush, TColor pen)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(bounds);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    TMainForm::SetFrameColours(frame, brush, pen);
    return frame;
}

// A check box whose status shape sits behind its little box: the shape's
// frame rings the box, so its pen colour shows whether the view is on and
// connected without taking room of its own.
QCheckBox* StatusCheckBox(QWidget* page, const char* name, const TKeyedText& caption, QPoint at, QFrame*& status,
                          const char* statusName)
{
    auto* box = new QCheckBox(page);
    uTextBindings::Caption(box, caption);
    box->setObjectName(QString::fromLatin1(name));
    box->move(at);
    // Not resized here: the box takes its size when first shown, after the
    // program's fonts are set.
    QStyleOptionButton option;
    // The style is asked where it draws the little box, since that differs between styles. The
    // option gets the size hint as its rectangle because the check box has no final size yet.
    option.initFrom(box);
    option.rect = QRect(QPoint(), box->sizeHint());
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // The indicator's rectangle is moved to page coordinates and grown by 3 on each side. An
    // indicator at (0, 2) sized 13 x 13 in a box at (8, 22) gives a shape at (5, 21) sized 19 x
    // 19. With the line width of 2 set below, a gap of one pixel stays between ring and box.
    status = Shape(page, statusName, indicator.translated(at).adjusted(-3, -3, 3, 3), 0xFFFFFF, 0xB4B4B4);
    status->setLineWidth(2);
    // The shape was created after the box and would lie on top of it, hiding the indicator and
    // taking its clicks.
    status->stackUnder(box);
    return box;
}

} // namespace

// Leaves a window that is laid out but not shown. Qt holds back the resize event of a hidden
// widget until it is shown, so setting the size here does not run LayoutRightEdge before its
// widgets exist; the explicit call further down does the first layout.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    SetBackground(this, clSilver);
    resize(DesignWidth, DesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(FirstGeometry(screen->availableGeometry()));
    // Both kinds of menu, extras and element groups, are opened through this one replaceable call.
    // QMenu::popup returns at once, so the click handlers do not wait for a choice; the actions
    // report it themselves.
    PopupAt = [](QMenu* menu, QPoint at) { menu->popup(at); };
    BuildTopArea();
    BuildRunPage();
    BuildEditPage();
    BuildConsolePage();
    BuildTermPage();
    BuildInterfacePage();
    BuildViewPanels();
    BuildExtrasMenu();
    LayoutRightEdge();
    MenueStrip->Relayout();
    // Comes last, so the object receives a form whose widgets have all been built.
    FFileKeys = std::make_unique<TFileKeys>(*this);
}

// Defaulted in this source, where uFileKeys.h has made TFileKeys a complete type, as deleting it
// through the unique_ptr needs.
TMainForm::~TMainForm() = default;

// Centres the design size in the screen's free area and cuts it down where the area is smaller. A
// design 1000 wide in an area that starts at 0 and is 1920 wide would get x = (1920 - 1000) / 2 =
// 460; in an area 800 wide it would get width 800 and x = 0. An empty area gives the design size
// at the origin.
QRect TMainForm::FirstGeometry(const QRect& area)
{
    if (area.isEmpty())
        return QRect(0, 0, DesignWidth, DesignHeight);
    const QSize size = QSize(DesignWidth, DesignHeight).boundedTo(area.size());
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

// A plain box frame is drawn in the palette's WindowText colour and filled in its Window colour,
// so setting these two roles recolours a shape without a style sheet. Colours set here can be read
// back from the palette, which eventFilter relies on.
void TMainForm::SetFrameColours(QFrame* frame, TColor brush, TColor pen)
{
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, ToQColor(brush));
    p.setColor(QPalette::WindowText, ToQColor(pen));
    frame->setPalette(p);
}

// ---------------------------------------------------------------- layout

void TMainForm::BuildTopArea()
{
    Menue = new QWidget(this);
    Menue->setObjectName(QStringLiteral("Menue"));
    Menue->setGeometry(0, 0, DesignWidth, MenueHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, MenueHeight, DesignWidth, DesignHeight - MenueHeight);
    auto* pages = new QGridLayout(Panel1);
    pages->setContentsMargins(0, 0, 0, 0);

    // The panel is a child of the form, not of Panel1, and is created after it, so it lies over
    // the pages instead of taking room in their layout. The event filter reports its size changes
    // to PanelPropertiesResize.
    PanelProperties = new QFrame(this);
    PanelProperties->setObjectName(QStringLiteral("PanelProperties"));
    PanelProperties->setFrameStyle(QFrame::NoFrame);
    PanelProperties->hide();
    PanelProperties->installEventFilter(this);

    PanelChannelArea = new QFrame(this);
    PanelChannelArea->setObjectName(QStringLiteral("PanelChannelArea"));
    PanelChannelArea->setFrameStyle(QFrame::NoFrame);
    PanelChannelArea->hide();
    ScrollBox1 = new QScrollArea(PanelChannelArea);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameStyle(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetBackground(ScrollBox1, 0xF0F0F0);
    auto* channelLayout = new QGridLayout(PanelChannelArea);
    channelLayout->setContentsMargins(0, 0, 0, 0);
    channelLayout->addWidget(ScrollBox1, 0, 0);

    // Makes one of the small buttons in the top row. As in Ribbon, the object name must be set
    // before the picture is looked up. The buttons are 29 wide and placed every 30 pixels, so the
    // fourth ends at 90 + 29 = 119, just before the tab bar that LayoutRightEdge puts at 120.
    auto icon = [this](const char* name, const TKeyedText& hint, int x) {
        auto* b = new TIconButton(Menue);
        b->setObjectName(QString::fromLatin1(name));
        uTextBindings::Hint(b, hint);
        b->SetAlpha(uMainPictures::IconKey);
        b->SetPicture(uMainPictures::ForButton(b->objectName()));
        b->setGeometry(x, 0, 29, 29);
        return b;
    };
    IconButtonNeu = icon("IconButtonNeu", tmainform::iconbuttonneu, 0);
    IconButtonOeffnen = icon("IconButtonOeffnen", tmainform::iconbuttonoeffnen, 30);
    IconButtonSaveAs = icon("IconButtonSaveAs", tmainform::iconbuttonsaveas, 60);
    IconButtonSave = icon("IconButtonSave", tmainform::iconbuttonsave, 90);
    IconButtonExtras = icon("IconButtonExtras", tmainform::iconbuttonextras, DesignWidth - 29);
    connect(IconButtonNeu, &TIconButton::clicked, this, &TMainForm::NewClick);
    connect(IconButtonOeffnen, &TIconButton::clicked, this, &TMainForm::OpenClick);
    connect(IconButtonSaveAs, &TIconButton::clicked, this, &TMainForm::SaveAsClick);
    connect(IconButtonSave, &TIconButton::clicked, this, &TMainForm::SaveClick);
    connect(IconButtonExtras, &TIconButton::clicked, this, &TMainForm::IconButtonExtrasClick);

    // The x positions given to this shape, the label and the marker do not last: LayoutRightEdge
    // counts them from the window's right edge. The label is created after the shape and so lies
    // on top of it.
    ConnectStatus3 = Shape(Menue, "ConnectStatus3", QRect(0, 4, 100, 22), TRunCycle::StateColorDisconnected, 0);
    // Set once and not bound, because the caption changes with the connection. After a language
    // switch UpdateAll has the run cycle show its state again.
    StatusLabel = new QLabel(Tr(uruncycle::sgetrennt), Menue);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->resize(100, 22);
    Alive = new QFrame(Menue);
    Alive->setObjectName(QStringLiteral("Alive"));
    Alive->resize(4, 4);
    Alive->hide();

    // The ribbon scrolls sideways in a window narrower than its design.
    MenueStrip = new TRibbonScroller(Menue);
    MenueStrip->setObjectName(QStringLiteral("MenueStrip"));
    MenueStrip->setGeometry(0, 30, DesignWidth, 90);
    MenueBar = new QStackedWidget(MenueStrip);
    MenueBar->setObjectName(QStringLiteral("MenueBar"));
    MenueStrip->SetContent(MenueBar);
    auto page = [this](const char* name) {
        auto* w = new QWidget(MenueBar);
        w->setObjectName(QString::fromLatin1(name));
        MenueBar->addWidget(w);
        return w;
    };
    // The order of these calls gives the pages their stack indices 0 to 4. It is the same order in
    // which TLanguage::TabCaptions lists the tabs; keep the two in step.
    PageRun = page("PageRun");
    PageEdit = page("PageEdit");
    PageConsole = page("PageConsole");
    PageTerm = page("PageTerm");
    PageInterface = page("PageInterface");
}

// Fills the page in columns, each headed by a title, and connects the signals at the end, once
// every control has its starting state.
void TMainForm::BuildRunPage()
{
    QWidget* p = PageRun;
    GroupTitle(p, tmainform::labelrunport, 4);
    ButtonConnect = Ribbon(p, "ButtonConnect", &ulangstrings::sbuttonconnect, QRect(4, 18, 121, 30));
    ButtonDisconnect = Ribbon(p, "ButtonDisconnect", &ulangstrings::sbuttondisconnect, QRect(4, 52, 121, 30));
    GroupTitle(p, tmainform::labelruninst, 134);
    ButtonValReset = Ribbon(p, "ButtonValReset", &ulangstrings::sbuttonvalreset, QRect(134, 18, 137, 30));

    GroupTitle(p, tmainform::labelrunmanual, 282);
    auto* inLabel = new QLabel(p);
    uTextBindings::Caption(inLabel, tmainform::labelrecv);
    inLabel->move(282, 24);
    // A strip 4 pixels high that ends at 16 + 4 = 20, where the edit field begins.
    // BitBtnRecvSimuClick runs its animation in it; PanelSendSimu does the same for the send
    // field.
    PanelRecvSimu = new QWidget(p);
    PanelRecvSimu->setObjectName(QStringLiteral("PanelRecvSimu"));
    PanelRecvSimu->setGeometry(340, 16, 120, 4);
    EditSimulateRecv = new QLineEdit(QStringLiteral("#1F10;"), p);
    EditSimulateRecv->setObjectName(QStringLiteral("EditSimulateRecv"));
    EditSimulateRecv->setGeometry(340, 20, 120, 26);
    // Lets Return in the field act like a click on the button beside it; see eventFilter.
    EditSimulateRecv->installEventFilter(this);
    BitBtnRecvSimu = Ribbon(p, "BitBtnRecvSimu", nullptr, QRect(464, 20, 30, 26));
    auto* outLabel = new QLabel(p);
    uTextBindings::Caption(outLabel, tmainform::labelsend);
    outLabel->move(282, 58);
    PanelSendSimu = new QWidget(p);
    PanelSendSimu->setObjectName(QStringLiteral("PanelSendSimu"));
    PanelSendSimu->setGeometry(340, 50, 120, 4);
    EditSimulateSend = new QLineEdit(QStringLiteral("#25STest;"), p);
    EditSimulateSend->setObjectName(QStringLiteral("EditSimulateSend"));
    EditSimulateSend->setGeometry(340, 54, 120, 26);
    EditSimulateSend->installEventFilter(this);
    BitBtnSendSimu = Ribbon(p, "BitBtnSendSimu", nullptr, QRect(464, 54, 30, 26));

    GroupTitle(p, tmainform::labelrunshow, 504);
    CheckBoxCompileState = new QCheckBox(p);
    uTextBindings::Caption(CheckBoxCompileState, tmainform::checkboxcompilestate);
    CheckBoxCompileState->setObjectName(QStringLiteral("CheckBoxCompileState"));
    CheckBoxCompileState->move(504, 24);
    // Ticked before toggled is connected further down, so CheckBoxCompileStateChange does not run
    // while the window is still being built.
    CheckBoxCompileState->setChecked(true);

    GroupTitle(p, tmainform::labelrunview, 630);
    ButtonFullWindow = Ribbon(p, "ButtonFullWindow", &ulangstrings::sbuttonfullwindow, QRect(630, 18, 121, 30));
    ButtonFullScreen = Ribbon(p, "ButtonFullScreen", &ulangstrings::sbuttonfullscreen, QRect(630, 52, 121, 30));

    GroupTitle(p, tmainform::labelrunnotices, 824);
    // A notice is red while lit (enabled) and grey while dark (disabled).
    auto notice = [p](const char* name, const TKeyedText& text, int y) {
        auto* label = new QLabel(p);
        uTextBindings::Caption(label, text);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(824, y, 136, 24);
        QPalette palette = label->palette();
        // Both the active and the inactive group are set, so a lit notice stays red when the
        // window loses the focus. ShowNotice and HideNotices then only need to switch the enabled
        // flag.
        palette.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
        label->setPalette(palette);
        label->setEnabled(false);
        return label;
    };
    LabelNotifyRecvLoss = notice("LabelNotifyRecvLoss", tmainform::labelnotifyrecvloss, 18);
    LabelNotifySendLoss = notice("LabelNotifySendLoss", tmainform::labelnotifysendloss, 40);
    LabelNotifyConnLost = notice("LabelNotifyConnLost", tmainform::labelnotifyconnlost, 62);

    connect(ButtonConnect, &TRibbonButton::clicked, this, &TMainForm::ButtonConnectClick);
    connect(ButtonDisconnect, &TRibbonButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    connect(ButtonValReset, &TRibbonButton::clicked, this, &TMainForm::ButtonValResetClick);
    connect(BitBtnRecvSimu, &TRibbonButton::clicked, this, &TMainForm::BitBtnRecvSimuClick);
    connect(BitBtnSendSimu, &TRibbonButton::clicked, this, &TMainForm::BitBtnSendSimuClick);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this, &TMainForm::CheckBoxCompileStateChange);
    connect(ButtonFullWindow, &TRibbonButton::clicked, this, &TMainForm::ButtonFullWindowClick);
    connect(ButtonFullScreen, &TRibbonButton::clicked, this, &TMainForm::ButtonFullScreenClick);
}

// Builds the menu of one element group from the catalogue. An entry whose class is not available
// is shown but disabled, so the menu keeps its shape. Each action hands its class number, captured
// by value, to AddElementClick.
QMenu* TMainForm::AddMenu(TMenuGroup group)
{
    auto* menu = new QMenu(this);
    for (const TElementClass* c : uElementCatalogue::MenuOf(group)) {
        QAction* action = menu->addAction(uMenuPictures::Icon(c->MenuPicture), QString());
        uTextBindings::Caption(action, c->MenuCaption);
        action->setEnabled(c->Available());
        connect(action, &QAction::triggered, this, [this, n = c->Number] { AddElementClick(n); });
        // Class numbers start at 1 and the array at 0, so number 1 goes to slot 0. Two classes
        // with one number would overwrite each other's entry, and a number beyond the array makes
        // at() throw.
        AddElementItems.at(static_cast<std::size_t>(c->Number - 1)) = action;
    }
    return menu;
}

void TMainForm::BuildEditPage()
{
    QWidget* p = PageEdit;
    GroupTitle(p, tmainform::labeleditedit, 4);
    ButtonDelete = Ribbon(p, "ButtonDelete", &ulangstrings::sbuttondelete, QRect(4, 18, 90, 30));
    GroupTitle(p, tmainform::labeleditadd, 104);
    ButtonInstAD = Ribbon(p, "ButtonInstAD", &ulangstrings::sbuttoninstad, QRect(104, 18, 153, 30));
    ButtonInstChart = Ribbon(p, "ButtonInstChart", &ulangstrings::sbuttoninstchart, QRect(104, 52, 153, 30));
    ButtonInstText = Ribbon(p, "ButtonInstText", &ulangstrings::sbuttoninsttext, QRect(264, 18, 153, 30));
    ButtonInstSwitches = Ribbon(p, "ButtonInstSwitches", &ulangstrings::sbuttoninstswitches, QRect(264, 52, 153, 30));
    // The binding puts the longer form caption on the button. On a language switch the bindings
    // are applied first and MenueLangUpdate then sets the shorter sbuttoninstopt, so that order
    // decides which text stays.
    ButtonInstOpt = Ribbon(p, "ButtonInstOpt", &tmainform::buttoninstopt, QRect(424, 18, 153, 30));
    ButtonInstExt = Ribbon(p, "ButtonInstExt", &ulangstrings::sbuttoninstext, QRect(424, 52, 153, 30));
    ButtonInstBmp = Ribbon(p, "ButtonInstBmp", &ulangstrings::sbuttoninstbmp, QRect(584, 18, 153, 30));
    GroupTitle(p, tmainform::labeledittools, 746);
    ButtonKanalliste = Ribbon(p, "ButtonKanalliste", &ulangstrings::sbuttonkanalliste, QRect(746, 18, 121, 30));
    ButtonHintergrund = Ribbon(p, "ButtonHintergrund", &ulangstrings::sbuttonhintergrund, QRect(746, 52, 121, 30));

    Popup_AnalogDigital = AddMenu(TMenuGroup::AnalogDigital);
    Popup_Diagramme = AddMenu(TMenuGroup::Charts);
    Popup_Textinstrum = AddMenu(TMenuGroup::TextInstruments);
    Popup_Schaltinstrum = AddMenu(TMenuGroup::Switches);
    Popup_Optische = AddMenu(TMenuGroup::Optical);
    Popup_Erweitert = AddMenu(TMenuGroup::Extended);
    Popup_BmpInstr = AddMenu(TMenuGroup::Bitmap);

    connect(ButtonDelete, &TRibbonButton::clicked, this, &TMainForm::ButtonDeleteClick);
    // Pairs every group button with its menu; the menus must exist by now, as the pointers are
    // copied into the array here.
    const std::pair<TRibbonButton*, QMenu*> groups[] = {
        {ButtonInstAD, Popup_AnalogDigital}, {ButtonInstChart, Popup_Diagramme},
        {ButtonInstText, Popup_Textinstrum}, {ButtonInstSwitches, Popup_Schaltinstrum},
        {ButtonInstOpt, Popup_Optische},     {ButtonInstExt, Popup_Erweitert},
        {ButtonInstBmp, Popup_BmpInstr}};
    // The two pointers are captured as copies, because button and menu refer to elements of a
    // local array that is gone when the click comes.
    for (const auto& [button, menu] : groups)
        connect(button, &TRibbonButton::clicked, this, [this, b = button, m = menu] { OpenGroupMenu(b, m); });
    connect(ButtonKanalliste, &TRibbonButton::clicked, this, &TMainForm::ButtonKanallisteClick);
    connect(ButtonHintergrund, &TRibbonButton::clicked, this, &TMainForm::ButtonHintergrundClick);
}

void TMainForm::BuildConsolePage()
{
    QWidget* p = PageConsole;
    GroupTitle(p, tmainform::labelconsaction, 4);
    CheckBoxConsActive = StatusCheckBox(p, "CheckBoxConsActive", tmainform::checkboxconsactive, QPoint(8, 22),
                                        StatusFrame1, "StatusFrame1");
    ButtonClear1 = Ribbon(p, "ButtonClear1", &ulangstrings::sbuttonclear, QRect(4, 52, 137, 30));
    GroupTitle(p, tmainform::labelconsport, 150);
    ButtonConnect2 = Ribbon(p, "ButtonConnect2", &ulangstrings::sbuttonconnect, QRect(150, 18, 121, 30));
    ButtonDisconnect2 = Ribbon(p, "ButtonDisconnect2", &ulangstrings::sbuttondisconnect, QRect(150, 52, 121, 30));
    GroupTitle(p, tmainform::labelconsoptions, 280);
    auto* fontLabel = new QLabel(p);
    uTextBindings::Caption(fontLabel, tmainform::labelconsfont);
    fontLabel->move(280, 24);
    ConsFontColor = Shape(p, "ConsFontColor", QRect(350, 22, 22, 22), 0xECFFFF, SwatchPen);
    ConsBackColor = Shape(p, "ConsBackColor", QRect(376, 22, 22, 22), 0x474747, SwatchPen);
    // A QFrame has no clicked signal, so the form watches the two colour fields through
    // eventFilter, for the click as well as for the hover frame.
    ConsFontColor->installEventFilter(this);
    ConsBackColor->installEventFilter(this);
    ButtonConsFont = Ribbon(p, "ButtonConsFont", &tmainform::buttonconsfont, QRect(402, 18, 90, 30));
    CheckBoxConsRec = StatusCheckBox(p, "CheckBoxConsRec", tmainform::checkboxconsrec, QPoint(284, 56),
                                     StatusFrameConsRec, "StatusFrameConsRec");
    ButtonConsFile = Ribbon(p, "ButtonConsFile", &tmainform::buttonconsfile, QRect(440, 52, 90, 30));
    GroupTitle(p, tmainform::labelconshelp, 540);
    MemoHelpCons = HelpMemo(p, "MemoHelpCons", ulangstrings::shelpcons, QRect(540, 16, 420, 68));

    connect(CheckBoxConsActive, &QCheckBox::toggled, this, &TMainForm::CheckBoxConsActiveChange);
    connect(CheckBoxConsRec, &QCheckBox::toggled, this, &TMainForm::CheckBoxConsRecChange);
    connect(ButtonClear1, &TRibbonButton::clicked, this, &TMainForm::ButtonClear1Click);
    // The console and terminal pages have connect buttons of their own but share the run page's
    // slots, so all of them behave alike.
    connect(ButtonConnect2, &TRibbonButton::clicked, this, &TMainForm::ButtonConnectClick);
    connect(ButtonDisconnect2, &TRibbonButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    connect(ButtonConsFont, &TRibbonButton::clicked, this, &TMainForm::ButtonConsFontClick);
    connect(ButtonConsFile, &TRibbonButton::clicked, this, &TMainForm::ButtonConsFileClick);
}

void TMainForm::BuildTermPage()
{
    QWidget* p = PageTerm;
    GroupTitle(p, tmainform::labeltermaction, 4);
    CheckBox1 = StatusCheckBox(p, "CheckBox1", tmainform::checkbox1, QPoint(8, 22), StatusFrame, "StatusFrame");
    ButtonClear = Ribbon(p, "ButtonClear", &ulangstrings::sbuttonclear, QRect(4, 52, 137, 30));
    GroupTitle(p, tmainform::labeltermport, 150);
    ButtonConnect3 = Ribbon(p, "ButtonConnect3", &ulangstrings::sbuttonconnect, QRect(150, 18, 121, 30));
    ButtonDisconnect3 = Ribbon(p, "ButtonDisconnect3", &ulangstrings::sbuttondisconnect, QRect(150, 52, 121, 30));
    GroupTitle(p, tmainform::labeltermchoice, 280);
    auto* choice = new QLabel(p);
    uTextBindings::Caption(choice, tmainform::labeltermportchoice);
    choice->move(280, 22);
    ComboPortChoice = new QComboBox(p);
    ComboPortChoice->setObjectName(QStringLiteral("ComboPortChoice"));
    ComboPortChoice->setEditable(false);
    ComboPortChoice->setGeometry(280, 46, 200, 26);
    GroupTitle(p, tmainform::labeltermhelp, 490);
    MemoHelpTerm = HelpMemo(p, "MemoHelpTerm", ulangstrings::shelpterm, QRect(490, 16, 470, 68));

    connect(CheckBox1, &QCheckBox::toggled, this, &TMainForm::CheckBox1Change);
    connect(ButtonClear, &TRibbonButton::clicked, this, &TMainForm::ButtonClearClick);
    connect(ButtonConnect3, &TRibbonButton::clicked, this, &TMainForm::ButtonConnectClick);
    connect(ButtonDisconnect3, &TRibbonButton::clicked, this, &TMainForm::ButtonDisconnectClick);
    // The signal also comes when the index changes from code, for instance when the first entry is
    // put into the empty list, so ComboPortChoiceChange does not run for user choices alone.
    connect(ComboPortChoice, &QComboBox::currentIndexChanged, this, &TMainForm::ComboPortChoiceChange);
}

// The three buttons that add a port check the connection when they are clicked, through
// NotConnected, rather than here.
void TMainForm::BuildInterfacePage()
{
    QWidget* p = PageInterface;
    GroupTitle(p, tmainform::labelintfedit, 4);
    BitBtnEntf = Ribbon(p, "BitBtnEntf", &ulangstrings::sbuttondelete, QRect(4, 18, 121, 30));
    GroupTitle(p, tmainform::labelintfadd, 134);
    BitBtnCom = Ribbon(p, "BitBtnCom", &ulangstrings::sbuttoncom, QRect(134, 18, 137, 30));
    BitBtnUDP = Ribbon(p, "BitBtnUDP", &ulangstrings::sbuttonudp, QRect(134, 52, 137, 30));
    BitBtnURL = Ribbon(p, "BitBtnURL", &ulangstrings::sbuttonurl, QRect(280, 18, 137, 30));
    GroupTitle(p, tmainform::labelintftools, 426);
    ButtonTest = Ribbon(p, "ButtonTest", &ulangstrings::sbuttontest, QRect(426, 18, 137, 30));
    GroupTitle(p, tmainform::labelintfhelp, 572);
    MemoHelpInterf = HelpMemo(p, "MemoHelpInterf", ulangstrings::shelpinterf, QRect(572, 16, 390, 68));

    connect(BitBtnEntf, &TRibbonButton::clicked, this, &TMainForm::BitBtnEntfClick);
    connect(BitBtnCom, &TRibbonButton::clicked, this, &TMainForm::BitBtnComClick);
    connect(BitBtnUDP, &TRibbonButton::clicked, this, &TMainForm::BitBtnUDPClick);
    connect(BitBtnURL, &TRibbonButton::clicked, this, &TMainForm::BitBtnURLClick);
    connect(ButtonTest, &TRibbonButton::clicked, this, &TMainForm::ButtonTestClick);
}

void TMainForm::BuildViewPanels()
{
    FullWindowMenu = new QFrame(this);
    FullWindowMenu->setObjectName(QStringLiteral("FullWindowMenu"));
    // Three buttons of 29 pixels placed every 30 end at 89; the four of the full-screen panel end
    // at 90 + 29 = 119. LayoutRightEdge uses the widths 90 and 119 again to set the panels flush
    // right, so another button means a change in both places.
    FullWindowMenu->resize(90, 29);
    FullWindowMenu->hide();
    ButtonFWConnect = Ribbon(FullWindowMenu, "ButtonFWConnect", nullptr, QRect(0, 0, 29, 29));
    ButtonFWDisconnect = Ribbon(FullWindowMenu, "ButtonFWDisconnect", nullptr, QRect(30, 0, 29, 29));
    ButtonStopFullWindow = Ribbon(FullWindowMenu, "ButtonStopFullWindow", nullptr, QRect(60, 0, 29, 29));

    FullScreenMenu = new QFrame(this);
    FullScreenMenu->setObjectName(QStringLiteral("FullScreenMenu"));
    FullScreenMenu->resize(119, 29);
    FullScreenMenu->hide();
    ButtonFSConnect = Ribbon(FullScreenMenu, "ButtonFSConnect", nullptr, QRect(0, 0, 29, 29));
    ButtonFSDisconnect = Ribbon(FullScreenMenu, "ButtonFSDisconnect", nullptr, QRect(30, 0, 29, 29));
    ButtonStopFullScreen = Ribbon(FullScreenMenu, "ButtonStopFullScreen", nullptr, QRect(60, 0, 29, 29));
    ButtonFSClose = Ribbon(FullScreenMenu, "ButtonFSClose", nullptr, QRect(90, 0, 29, 29));

    // Both views share one handler for connecting and one for disconnecting; only the buttons that
    // leave a view differ.
    for (TRibbonButton* b : {ButtonFWConnect, ButtonFSConnect})
        connect(b, &TRibbonButton::clicked, this, &TMainForm::ButtonFWConnectClick);
    for (TRibbonButton* b : {ButtonFWDisconnect, ButtonFSDisconnect})
        connect(b, &TRibbonButton::clicked, this, &TMainForm::ButtonFWDisconnectClick);
    connect(ButtonStopFullWindow, &TRibbonButton::clicked, this, &TMainForm::ButtonStopFullWindowClick);
    connect(ButtonStopFullScreen, &TRibbonButton::clicked, this, &TMainForm::ButtonStopFullScreenClick);
    connect(ButtonFSClose, &TRibbonButton::clicked, this, &TMainForm::ButtonFSCloseClick);
}

void TMainForm::BuildExtrasMenu()
{
    Popup_Extras = new QMenu(this);
    auto* languages = new QMenu(Popup_Extras);
    uTextBindings::Title(languages, tmainform::menuitem_language);
    MenuItem_Language = Popup_Extras->addMenu(languages);
    // Adds an entry without a text and lets the binding supply it, so the menu follows a language
    // switch. Passing this as context ends the connection when the form is destroyed.
    const auto item = [this](QMenu* menu, const TKeyedText& text, auto click) {
        QAction* action = menu->addAction(QString(), this, click);
        uTextBindings::Caption(action, text);
        return action;
    };
    MenuItem_de = item(languages, tmainform::menuitem_de, [this] { MenuItem_LanguageClick("de"); });
    MenuItem_en = item(languages, tmainform::menuitem_en, [this] { MenuItem_LanguageClick("en"); });
    MenuItem_zh = item(languages, tmainform::menuitem_zh, [this] { MenuItem_LanguageClick("zh"); });
    MenuItem_Settings = item(Popup_Extras, tmainform::menuitem_settings, [this] { MenuItem_SettingsClick(); });
    // The same text is the title of the about box, which MenueLangUpdate sets, so entry and title
    // keep the same wording.
    MenuItem_About = item(Popup_Extras, uabout::saboutbrenlo, [this] { MenuItem_AboutClick(); });
}

// Places everything that depends on the window's size. At a width of 1000 the tab bar runs from
// 120 to 865, the status field from 867 to 967 and the extras button from 971 to 1000, so a change
// to one of these widths moves its neighbours' limits too. It also runs from the constructor,
// before Init has made the form known to TGlobal.
void TMainForm::LayoutRightEdge()
{
    const int w = width();
    const int h = height();
    // In a view the page area has the whole window and the top area stays
    // hidden; the marker lives in the view's floating panel.
    const bool view = TGlobal::MainForm() == this && TViewMode::State() != TViewMode::vsNormal;
    const int top = view ? 0 : MenueHeight;
    Menue->setGeometry(0, 0, w, MenueHeight);
    Panel1->setGeometry(0, top, w, h - top);
    // The tab bar belongs to TGlobal and may not exist yet. It is moved only by the form that
    // TGlobal knows as the main form.
    if (TTabBar* bar = TGlobal::MainForm() == this ? TGlobal::TabBar() : nullptr)
        bar->setGeometry(120, 0, w - 255, 30);
    IconButtonExtras->move(w - 29, 0);
    ConnectStatus3->move(w - 133, 4);
    StatusLabel->move(w - 133, 4);
    // Outside the top area the marker has another parent and so other coordinates, in which this
    // position would be wrong.
    if (Alive->parentWidget() == Menue)
        Alive->move(w - FAliveRightGap, FAliveTop);
    MenueStrip->setGeometry(0, 30, w, 90);
    // The property panel and the channel area get the same 400 pixels at the right edge, one over
    // the other. The handlers that open one therefore close the other first.
    PanelProperties->setGeometry(w - 400, top, 400, h - top);
    PanelChannelArea->setGeometry(w - 400, top, 400, h - top);
    FullWindowMenu->move(w - 90, 0);
    FullScreenMenu->move(w - 119, 0);
}

// Only stores the place; the marker moves at the next LayoutRightEdge. The gap runs from the
// window's right edge to the marker's left edge: a gap of 40 in a window 1000 wide gives x = 960.
void TMainForm::SetAlivePlace(int rightGap, int top)
{
    FAliveRightGap = rightGap;
    FAliveTop = top;
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutRightEdge();
}

// Handles events of the widgets that the Build methods registered: the two simulation fields, the
// two colour fields and the property panel. Only Return and Enter in a simulation field are
// consumed; other events are looked at and then go on to the widget.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == EditSimulateRecv || watched == EditSimulateSend) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad; both count.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == EditSimulateRecv)
                BitBtnRecvSimuClick();
            else
                BitBtnSendSimuClick();
            return true; // swallowed
        }
    }
    if (watched == ConsFontColor || watched == ConsBackColor) {
        auto* frame = static_cast<QFrame*>(watched);
        // The fill is read back from the palette and set again unchanged, because SetFrameColours
        // takes both colours and the field may show a newly chosen one. Only the frame colour
        // switches.
        const TColor brush = uDrawHelpers::FromQColor(frame->palette().color(QPalette::Window));
        if (event->type() == QEvent::Enter)
            SetFrameColours(frame, brush, SwatchHoverPen);
        else if (event->type() == QEvent::Leave)
            SetFrameColours(frame, brush, SwatchPen);
        else if (event->type() == QEvent::MouseButtonRelease)
            watched == ConsFontColor ? ConsFontColorClick() : ConsBackColorClick();
    }
    if (watched == PanelProperties && event->type() == QEvent::Resize)
        PanelPropertiesResize();
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- handlers

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The shutdown runs before the event is accepted, while the window and its widgets still
    // exist.
    FormCloseQuery();
    // Closing is never refused.
    event->accept();
}

// Asks nothing, whatever the name suggests: it runs the program's shutdown and has no result that
// could hold up the closing.
void TMainForm::FormCloseQuery()
{
    TGlobal::Shutdown();
}

void TMainForm::NewClick()
{
    TFileHandling::New();
}

void TMainForm::OpenClick()
{
    TFileHandling::Open();
}

void TMainForm::SaveAsClick()
{
    TFileHandling::SaveAs();
}

void TMainForm::SaveClick()
{
    TFileHandling::Save();
}

// Gives the screen position 2 pixels below the button's lower right corner. x() and y() count from
// the parent, so the parent does the conversion.
QPoint TMainForm::ExtrasMenuPoint() const
{
    const QWidget* b = IconButtonExtras;
    return b->parentWidget()->mapToGlobal(QPoint(b->x() + b->width(), b->y() + b->height() + 2));
}

void TMainForm::IconButtonExtrasClick()
{
    // Right-aligned: the menu's right edge meets the point.
    const QPoint at = ExtrasMenuPoint();
    // The size hint is used because a menu that was never shown has no final width. With the point
    // at x = 1000 and a menu 180 wide, the menu starts at 820.
    PopupAt(Popup_Extras, QPoint(at.x() - Popup_Extras->sizeHint().width(), at.y()));
}

// Serves the connect buttons of three pages and, through ButtonFWConnectClick, those of the two
// views. Without a run cycle the click does nothing.
void TMainForm::ButtonConnectClick()
{
    if (TRunCycle* cycle = TGlobal::Cycle())
        cycle->Connect();
}

void TMainForm::ButtonDisconnectClick()
{
    if (TRunCycle* cycle = TGlobal::Cycle())
        cycle->Disconnect();
}

// Values live in several places, and each owner clears its own: the terminal, the elements on the
// sheets, the memory functions and the notices. A missing terminal skips only the first step.
void TMainForm::ButtonValResetClick()
{
    if (TTerminal* terminal = TGlobal::Terminal())
        terminal->ClearValues();
    TShellElements::ResetAllValues();
    TMemFunction::ResetAll();
    TNotifys::Reset();
}

// Feeds the typed text to the terminal as if it had been received, which works without a
// connection. The input is cut to 255 characters, and whatever stands before the first # is
// dropped.
void TMainForm::BitBtnRecvSimuClick()
{
    TTerminal* terminal = TGlobal::Terminal();
    TRunCycle* cycle = TGlobal::Cycle();
    if (!terminal || !cycle)
        return;
    const std::string text = EditSimulateRecv->text().left(255).toStdString();
    bool processed = false;
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
        // A slash right before the # turns calculation off. For "#1F10;" the # is at 0 and
        // calculate is true; for "/#1F10;" it is at 1, text[0] is the slash and calculate is
        // false, while the frame passed on is "#1F10;" both times. Testing for 0 first keeps the
        // index from going below the start.
        const bool calculate = hash == 0 || text[hash - 1] != '/';
        processed = terminal->ReceiveFrame(std::string_view(text).substr(hash), nullptr, calculate);
    }
    // Without a # in the text nothing was handed to the terminal, and the animation shows the same
    // result as for a frame that was not processed.
    TAnim::CreateAnim(PanelRecvSimu, PanelRecvSimu->width(), 6, processed ? 1 : 3);
    // While there is no connection one refresh is run by hand after the simulated input; while
    // connected this is left out.
    if (!cycle->IsConnected())
        cycle->RefreshTimerTick();
}

void TMainForm::BitBtnSendSimuClick()
{
    TRunCycle* cycle = TGlobal::Cycle();
    if (!cycle)
        return;
    // Unlike receiving, sending needs a connection. Without one the text is not passed on, and the
    // strip shows the same animation as for a refused text.
    if (!cycle->IsConnected()) {
        TAnim::CreateAnim(PanelSendSimu, PanelSendSimu->width(), 6, 2);
        return;
    }
    bool accepted = false;
    // The result comes back through the reference; starting it as false means a text counts as
    // refused unless Send says otherwise.
    cycle->Send(1, EditSimulateSend->text().toStdString(), accepted);
    TAnim::CreateAnim(PanelSendSimu, PanelSendSimu->width(), 6, accepted ? 1 : 2);
}

void TMainForm::CheckBoxCompileStateChange()
{
    const bool on = CheckBoxCompileState->isChecked();
    // The setting is passed on before the displays are shown or hidden, so it already holds the
    // new choice when they change.
    TShellElements::SetCompileStateDisplay(on);
    if (on)
        TShellElements::ShowCompileStateAll();
    else
        TShellElements::HideCompileState();
}

// The view's state is kept by TViewMode; LayoutRightEdge reads it there to decide whether the
// pages get the whole window.
void TMainForm::ButtonFullWindowClick()
{
    TViewMode::EnterFullWindow();
}

void TMainForm::ButtonFullScreenClick()
{
    TViewMode::EnterFullScreen();
}

void TMainForm::ButtonStopFullWindowClick()
{
    TViewMode::LeaveFullWindow();
}

void TMainForm::ButtonStopFullScreenClick()
{
    TViewMode::LeaveFullScreen();
}

void TMainForm::ButtonFWConnectClick()
{
    // The run tab is brought to the front before connecting, since a view can be showing another
    // sheet. A bar already on that tab is left alone.
    if (TTabBar* bar = TGlobal::TabBar(); bar && bar->TabIndex() != TSheetSelect::TabRun)
        bar->SetTabIndex(TSheetSelect::TabRun);
    ButtonConnectClick();
}

void TMainForm::ButtonFWDisconnectClick()
{
    ButtonDisconnectClick();
}

void TMainForm::ButtonFSCloseClick()
{
    // Goes through closeEvent like the window's own close button, so the shutdown runs here as
    // well.
    close();
}

void TMainForm::ButtonDeleteClick()
{
    TEditPanel::DeleteMarked();
}

// Places a group menu at its button's left edge, 2 pixels below it. The parent is asked at the
// moment of the click, so a ribbon that has been scrolled sideways still gives the right spot.
QPoint TMainForm::GroupMenuPoint(const QWidget* button) const
{
    return button->parentWidget()->mapToGlobal(QPoint(button->x(), button->y() + button->height() + 2));
}

void TMainForm::OpenGroupMenu(TRibbonButton* button, QMenu* menu)
{
    PopupAt(menu, GroupMenuPoint(button));
}

// Turns the class number that starts at 1 into a catalogue position, so the catalogue must be
// ordered by number without gaps. A number outside it makes at() throw; a class without a creation
// function is passed over.
void TMainForm::AddElementClick(int classNumber)
{
    const TElementClass& c = uElementCatalogue::Classes().at(static_cast<std::size_t>(classNumber - 1));
    if (c.ElemCreate)
        c.ElemCreate();
}

void TMainForm::ButtonKanallisteClick()
{
    // The editor goes first, as both would use the same strip at the right edge;
    // ButtonHintergrundClick closes the channel table for the same reason.
    TPropertyEditor::CloseEditor();
    uTrafficBinding::ChannelTableShow();
}

void TMainForm::ButtonHintergrundClick()
{
    uTrafficBinding::ChannelTableHide();
    TPropertyEditor::CloseEditor();
    // The listing receives the address of the sheet's own Background, not a copy. With no current
    // sheet nothing is opened, though table and editor are closed by then.
    if (TSheet* sheet = TSheet::CurrentSheet())
        TEEListing::ShowListing(TSheetBckgnd::Listing(), &sheet->Background);
}

// The state is read from the box and not from the signal's argument. A tick set from code arrives
// here just like a click.
void TMainForm::CheckBoxConsActiveChange()
{
    uTrafficBinding::ConsSetActive(CheckBoxConsActive->isChecked());
}

void TMainForm::CheckBoxConsRecChange()
{
    uTrafficBinding::ConsSetRecording(CheckBoxConsRec->isChecked());
}

void TMainForm::ButtonClear1Click()
{
    uTrafficBinding::ConsClear();
}

void TMainForm::ButtonConsFontClick()
{
    uTrafficBinding::ConsChooseFont();
}

void TMainForm::ButtonConsFileClick()
{
    uTrafficBinding::ConsChooseRecordFile();
}

// Called from eventFilter when the mouse button is released over the colour field, not through a
// signal connection.
void TMainForm::ConsFontColorClick()
{
    uTrafficBinding::ConsChooseFontColor();
}

void TMainForm::ConsBackColorClick()
{
    uTrafficBinding::ConsChooseBackColor();
}

void TMainForm::CheckBox1Change()
{
    // Handles waiting events first, so that the box can be painted in its new state before the
    // terminal is updated.
    QApplication::processEvents();
    uTrafficBinding::TermUpdateActive();
}

void TMainForm::ButtonClearClick()
{
    uTrafficBinding::TermClearAll();
}

void TMainForm::ComboPortChoiceChange()
{
    uTrafficBinding::TermPortChoiceChange();
}

void TMainForm::BitBtnEntfClick()
{
    uTrafficBinding::PortBoxDeleteMarked();
}

namespace {
// True also when there is no run cycle at all. It guards the actions that are held back during a
// connection: adding ports, the global settings and the about box.
bool NotConnected()
{
    const TRunCycle* cycle = TGlobal::Cycle();
    return !cycle || !cycle->IsConnected();
}
} // namespace

void TMainForm::BitBtnComClick()
{
    if (NotConnected())
        TComPort::PortCreate();
}

void TMainForm::BitBtnUDPClick()
{
    if (NotConnected())
        TUDPPort::PortCreate();
}

void TMainForm::BitBtnURLClick()
{
    if (NotConnected())
        TURLPort::PortCreate();
}

void TMainForm::ButtonTestClick()
{
    TBRPort::TestAll();
}

// The result of SetLanguage is not used: it records the code and refreshes the texts even when no
// catalogue was found. Saving comes second, when LangCode already holds the new code.
void TMainForm::MenuItem_LanguageClick(const std::string& code)
{
    TLanguage::SetLanguage(code);
    TSettingLoad::SaveSettings();
}

void TMainForm::MenuItem_SettingsClick()
{
    TEmbeddedModalFormItem* item = TGlobal::SettingsItem();
    if (!item || !NotConnected())
        return;
    auto* form = dynamic_cast<TFormGlobalSettings*>(TGlobal::FormGlobalSettings());
    if (!form)
        return;
    // The controls are filled afresh before every opening, so entries left over from a cancelled
    // dialog do not come back. They are applied only when Execute returns true.
    form->LoadFromSettings();
    if (item->Execute())
        form->ApplyToSettings();
}

void TMainForm::MenuItem_AboutClick()
{
    TEmbeddedModalFormItem* item = TGlobal::AboutItem();
    if (item && NotConnected())
        item->Execute();
}

// Keeps the property panel as high as the space below the ribbon: with the strip ending at 30 + 90
// = 120, a window 700 high gives 580. The strip's y counts from Menue, which sits at the top of
// the form, so it can be used directly.
void TMainForm::PanelPropertiesResize()
{
    const int bottom = MenueStrip->y() + MenueStrip->height();
    // The resize sends another resize event, which leads back here through eventFilter; the
    // comparison ends that loop once the height fits.
    if (PanelProperties->height() != height() - bottom)
        PanelProperties->resize(PanelProperties->width(), height() - bottom);
}

// ------------------------------------------------------- status, notices

void TMainForm::ShowConnectState(TColor colour, const QString& caption, bool aliveVisible)
{
    SetFrameColours(ConnectStatus3, colour, 0);
    StatusLabel->setText(caption);
    Alive->setVisible(aliveVisible);
}

// The marker has no frame style, so only the fill is visible; passing the same colour twice keeps
// fill and pen alike.
void TMainForm::ShowBlink(TColor colour)
{
    SetFrameColours(Alive, colour, colour);
}

// Only lights a notice; a repeated one changes nothing, and it stays lit until HideNotices. A new
// kind of notice needs a case here and a label there.
void TMainForm::ShowNotice(TNotifys::TNotice notice)
{
    switch (notice) {
    case TNotifys::TNotice::SendLoss:
        LabelNotifySendLoss->setEnabled(true);
        break;
    case TNotifys::TNotice::ReceiveLoss:
        LabelNotifyRecvLoss->setEnabled(true);
        break;
    case TNotifys::TNotice::ConnectionLost:
        LabelNotifyConnLost->setEnabled(true);
        break;
    }
}

void TMainForm::HideNotices()
{
    for (QLabel* label : {LabelNotifySendLoss, LabelNotifyRecvLoss, LabelNotifyConnLost})
        label->setEnabled(false);
}
