#include "framework/propedit/uPropertyEditor.h"

#include "foundation/uDebugLog.h"
#include "foundation/uTextCaps.h"
#include "framework/widgets/uBuiltInImages.h"
#include "framework/widgets/uFramePanel.h"
#include "framework/widgets/uRibbonButton.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr TColor AreaColor = 0xF0F0F0;
constexpr TColor BackBarColor = 0xE4E4E4;
// The pages leave room for the back bar at the panel's foot.
constexpr int PageShortfall = 39;

// Keeps the panel on its side and the areas and the back bar fitted to the
// panel when the main window or the panel change size.
class THostWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// No row takes the wheel: it passes on to the page, which scrolls, and
// values change by clicks and keys only. On a small screen most rows are
// reached by scrolling, and a drop-down that turned under the wheel would
// change the element unasked, also one the user has just picked in: it keeps
// the focus, and the scrolling page brings it under the resting pointer.
// Only a scrolled box with the focus (a table of values) scrolls its own
// lines, which changes nothing.
class TWheelGuard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Guards every widget of the listing's rows.
    void Guard(const TEEListing& listing);
};

struct TEditorHost {
    QPointer<QWidget> MainWindow;
    QPointer<QWidget> Panel;
    QPointer<TFramePanel> BackBar;
    QPointer<TRibbonButton> BackButton;
    std::unique_ptr<THostWatcher> Watcher;
    // Every listing and page made, in creation order; freed by EEInit.
    std::vector<std::unique_ptr<TEEListing>> Owned;
    // The top-level listing whose area the panel shows.
    TEEListing* Shown = nullptr;
    // Rows made without a listing to hold them.
    std::unique_ptr<QWidget> Orphans;
    TEEStandardDialogs StandardDialogs;
    TEEDialogProvider* Dialogs = nullptr;
    TWheelGuard WheelGuard;
};

TEditorHost& Host()
{
    static TEditorHost host;
    return host;
}

void SetColor(QWidget* widget, TColor color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, uDrawHelpers::ToQColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void FitToPanel(TEEListing* listing, QWidget* panel)
{
    if (QScrollArea* area = listing->Area()) {
        const int h = listing->IsSub() ? panel->height() - PageShortfall : panel->height();
        area->setGeometry(0, 0, panel->width(), h);
    }
}

void PlaceBackBar(QWidget* panel)
{
    if (TFramePanel* bar = Host().BackBar) {
        bar->setGeometry(0, panel->height() - PageShortfall - 1, panel->width(), TPropertyEditor::RowHeight);
    }
}

// Where a widget lies across the main window: Left is where it starts, and
// [SeenLeft, SeenRight) the part its parents leave in sight (a scrolled
// sheet shows only what lies in its view).
struct TSpan {
    int Left = 0;
    int SeenLeft = 0;
    int SeenRight = 0;
};

TSpan SpanInSight(const QWidget& shape, const QWidget& main)
{
    if (!main.isAncestorOf(&shape)) {
        return {shape.x(), shape.x(), shape.x() + shape.width()};
    }
    QRect seen(shape.mapTo(&main, QPoint()), shape.size());
    const int left = seen.left();
    for (const QWidget* parent = shape.parentWidget(); parent && parent != &main; parent = parent->parentWidget()) {
        seen &= QRect(parent->mapTo(&main, QPoint()), parent->size());
    }
    seen &= main.rect();
    if (seen.isEmpty()) {
        return {left, left, left};
    }
    return {left, seen.left(), seen.left() + seen.width()};
}

// How many pixels of the span in sight a panel at x covers.
int Covered(const TSpan& span, int x)
{
    return std::max(0, std::min(span.SeenRight, x + TPropertyEditor::PanelWidth) - std::max(span.SeenLeft, x));
}

// The side the panel keeps: x 0 on the left, W - 400 on the right.
int PanelX()
{
    const QWidget* main = Host().MainWindow;
    if (!main || TPropertyEditor::PanelOnLeft()) {
        return 0;
    }
    return main->width() - TPropertyEditor::PanelWidth;
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) {
        return false;
    }
    // The box gets the wheel on its viewport.
    const auto* widget = static_cast<QWidget*>(watched);
    const auto* box = qobject_cast<const QAbstractScrollArea*>(QApplication::focusWidget());
    if (box && (box == widget || box->isAncestorOf(widget))) {
        return false;
    }
    event->ignore(); // the application passes an ignored wheel to the parent
    return true;
}

void TWheelGuard::Guard(const TEEListing& listing)
{
    const QWidget* window = listing.Content()->window();
    for (QWidget* widget : listing.Content()->findChildren<QWidget*>()) {
        if (widget->window() != window) {
            continue; // a drop-down's open list is a window of its own
        }
        // The wheel must not hand out the focus either.
        if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        widget->installEventFilter(this); // once: Qt drops an earlier install
    }
}

bool THostWatcher::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* panel = Host().Panel;
    if (!panel || !Host().MainWindow) {
        return false;
    }
    const bool mainResized = watched == Host().MainWindow && event->type() == QEvent::Resize;
    const bool panelMoved = watched == panel && event->type() == QEvent::Move;
    if ((mainResized || panelMoved) && panel->x() != PanelX()) {
        panel->move(PanelX(), panel->y());
    }
    if (watched == panel && event->type() == QEvent::Resize) {
        for (const auto& listing : Host().Owned) {
            FitToPanel(listing.get(), panel);
        }
        PlaceBackBar(panel);
    }
    return false;
}

void HidePagesOf(TEEListing* listing)
{
    if (!listing || listing->SubListings.empty()) {
        return;
    }
    for (TEESubListing* sub : listing->SubListings) {
        sub->Area()->hide();
    }
    if (TFramePanel* bar = Host().BackBar) {
        bar->hide();
    }
}

void LoadRows(const TEEListing* listing, const TFLObjectRef& element)
{
    // A row may rebuild nothing, but copy the list anyway: loads run setters
    // of nobody, yet stay safe should a getter show a message.
    const std::vector<TEEEintrag*> rows = listing->Entries;
    for (TEEEintrag* row : rows) {
        row->LoadValue(element);
        row->FitCaptions();
    }
}

} // namespace

// ---- dialogs ---------------------------------------------------------------------

std::optional<TColor> TEEStandardDialogs::PickColor(QWidget* parent, TColor initial)
{
    const QColor chosen = QColorDialog::getColor(uDrawHelpers::ToQColor(initial), parent);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return uDrawHelpers::FromQColor(chosen);
}

std::optional<uDrawHelpers::TBRFont> TEEStandardDialogs::PickFont(QWidget* parent, const uDrawHelpers::TBRFont& initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, uDrawHelpers::ToQFont(initial), parent);
    if (!ok) {
        return std::nullopt;
    }
    return uDrawHelpers::FromQFont(chosen, initial.Color);
}

std::optional<QString> TEEStandardDialogs::PickFile(QWidget* parent, const TEEFileDialogSpec& spec)
{
    QFileDialog dialog(parent, spec.Title, spec.Directory, spec.Filter);
    if (spec.Kind == TEEFileDialogSpec::TKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(QString());
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

// ---- the editor ------------------------------------------------------------------

void TPropertyEditor::SetHost(QWidget* mainWindow, QWidget* panelProperties)
{
    TEditorHost& host = Host();
    if (!host.Watcher) {
        host.Watcher = std::make_unique<THostWatcher>();
    }
    if (host.MainWindow) {
        host.MainWindow->removeEventFilter(host.Watcher.get());
    }
    if (host.Panel) {
        host.Panel->removeEventFilter(host.Watcher.get());
    }
    host.MainWindow = mainWindow;
    host.Panel = panelProperties;
    if (mainWindow) {
        mainWindow->installEventFilter(host.Watcher.get());
    }
    if (panelProperties) {
        panelProperties->installEventFilter(host.Watcher.get());
    }
}

QWidget* TPropertyEditor::Panel()
{
    return Host().Panel;
}

void TPropertyEditor::EEInit()
{
    TEditorHost& host = Host();
    EEList.clear();
    CurrentListing = nullptr;
    CurrentSub = nullptr;
    CurrentElement = nullptr;
    FillTarget = nullptr;
    NextTop = 0;
    RelistMode = false;
    RelistIndex = 0;
    SavedListing = nullptr;
    SavedRelistIndex = 0;
    host.Shown = nullptr;
    host.Owned.clear();
    delete host.BackBar.data();
    host.Orphans.reset();
}

TEEListing* TPropertyEditor::Registered(int slot)
{
    if (slot < 1 || slot > EECount()) {
        return nullptr;
    }
    return EEList[static_cast<std::size_t>(slot - 1)];
}

TFramePanel* TPropertyEditor::BackBar()
{
    return Host().BackBar;
}

TRibbonButton* TPropertyEditor::BackButton()
{
    return Host().BackButton;
}

TEEDialogProvider& TPropertyEditor::Dialogs()
{
    TEditorHost& host = Host();
    return host.Dialogs ? *host.Dialogs : host.StandardDialogs;
}

void TPropertyEditor::SetDialogs(TEEDialogProvider* provider)
{
    Host().Dialogs = provider;
}

void TPropertyEditor::ShowMessage(const QString& text)
{
    if (MessageSink) {
        MessageSink(text);
        return;
    }
    QMessageBox::warning(Host().MainWindow, QString(), text);
}

void TPropertyEditor::CloseEditor()
{
    QWidget* panel = Host().Panel;
    if (!panel || panel->isHidden()) {
        return;
    }
    // The window may be inactive, so focus changes need not arrive: the
    // field being typed in stores its text here, and its own focus-out
    // during the hiding is kept from storing a second time.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !panel->isAncestorOf(focused)) {
        focused = panel->window()->focusWidget();
    }
    auto* edit = qobject_cast<QLineEdit*>(focused);
    if (edit && panel->isAncestorOf(edit)) {
        emit edit->editingFinished();
        const QSignalBlocker quiet(edit);
        edit->clearFocus();
        panel->hide();
        return;
    }
    panel->hide();
}

void TPropertyEditor::RefreshValues()
{
    QWidget* panel = Host().Panel;
    if (!panel || panel->isHidden() || !CurrentListing) {
        return;
    }
    LoadRows(CurrentListing, CurrentElement);
}

void TPropertyEditor::ArrangeListing()
{
    if (CurrentListing) {
        TEEListing::Arrange(CurrentListing);
    }
}

void TPropertyEditor::LangUpdate()
{
    if (TRibbonButton* button = Host().BackButton) {
        button->SetCaption(Tr(upropertyeditor::seeback));
    }
}

void TPropertyEditor::PlacePanel(const TFLObjectRef& element)
{
    TEditorHost& host = Host();
    if (!host.Panel || !host.MainWindow) {
        return;
    }
    const int w = host.MainWindow->width();
    bool left = false;
    if (const QWidget* shape = element.As<QWidget>()) {
        // Where the element is shown: on a scrolled sheet its sheet position
        // says nothing of where the user sees it.
        const TSpan seen = SpanInSight(*shape, *host.MainWindow);
        left = seen.Left > PanelWidth && seen.Left + shape->width() > w - PanelWidth;
        // The element being edited should stay in sight: where the usual
        // side covers part of it, the other side may cover less.
        const int usual = Covered(seen, left ? 0 : w - PanelWidth);
        if (usual > 0 && Covered(seen, left ? w - PanelWidth : 0) < usual) {
            left = !left;
        }
    }
    PanelLeft = left;
    host.Panel->move(PanelX(), host.Panel->y());
    if (PanelResizeHook) {
        PanelResizeHook();
    }
}

// ---- listings --------------------------------------------------------------------

TEEListing::~TEEListing()
{
    delete FArea.data();
}

void TEEListing::MakeArea(int height, bool framed)
{
    QWidget* panel = Host().Panel;
    FArea = new QScrollArea(panel);
    FArea->setGeometry(0, 0, panel ? panel->width() : PanelWidth, height);
    FArea->setFrameStyle(framed ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FArea->setFocusPolicy(Qt::NoFocus);
    FArea->setWidgetResizable(false);
    SetColor(FArea, AreaColor);
    SetColor(FArea->viewport(), AreaColor);
    FContent = new QWidget;
    FContent->resize(RowWidth, 0);
    SetColor(FContent, AreaColor);
    FArea->setWidget(FContent);
    FArea->hide();
}

void TEEListing::FitContent()
{
    int bottom = 0;
    for (const TEEEintrag* row : Entries) {
        if (!row->isHidden()) {
            bottom = std::max(bottom, row->y() + row->height());
        }
    }
    FContent->resize(RowWidth, bottom);
}

TEEListing* TEEListing::Create()
{
    TEditorHost& host = Host();
    const int height = host.Panel ? host.Panel->height() : 0;
    auto* listing = host.Owned.emplace_back(new TEEListing).get();
    listing->MakeArea(height, false);
    FillTarget = listing;
    NextTop = 0;
    // A listing made after a re-run build is built, not re-run.
    RelistMode = false;
    Register(listing);
    return listing;
}

void TEEListing::Register(TEEListing* listing)
{
    if (EECount() >= MaxListings) {
        ShowMessage(
            QStringLiteral("Internal Error: TEEListing.Register: no room for more than %1 listings").arg(MaxListings));
    } else {
        EEList.push_back(listing);
    }
    CurrentListing = listing;
}

void TEEListing::BeginRelisting(TEEListing* listing)
{
    RelistIndex = 0;
    RelistMode = true;
    CurrentListing = listing;
}

TEEEintrag* TEEListing::NextRelistEntry()
{
    if (!CurrentListing || RelistIndex < 0 || RelistIndex >= static_cast<int>(CurrentListing->Entries.size())) {
        return nullptr;
    }
    return CurrentListing->Entries[static_cast<std::size_t>(RelistIndex++)];
}

void TEEListing::Arrange(TEEListing* listing)
{
    if (!listing) {
        return;
    }
    int y = 0;
    for (TEEEintrag* row : listing->Entries) {
        if (!row->isHidden()) {
            row->move(row->x(), y);
            y += row->height();
        }
    }
    listing->FitContent();
}

void TEEListing::SetEntriesEnabled(TEEListing* listing, bool enabled)
{
    if (!listing) {
        return;
    }
    for (std::size_t i = 2; i < listing->Entries.size(); ++i) {
        listing->Entries[i]->setEnabled(enabled);
    }
}

void TEEListing::ShowListing(TEEListing* listing, const TFLObjectRef& element)
{
    TEditorHost& host = Host();
    if (!listing) {
        ShowMessage(QStringLiteral("EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?"));
        return;
    }
    PlacePanel(element);
    if (host.Panel) {
        host.Panel->show();
    }
    CurrentElement = element;
    // After a build CurrentListing may name the listing or page built last,
    // so the listing that shows is hidden by name as well.
    for (TEEListing* previous : {CurrentListing, host.Shown}) {
        if (previous && previous != listing) {
            uDebugLog::DebugLn("CurrentListing.Area.visible:= false;");
            previous->Area()->hide();
            HidePagesOf(previous);
        }
    }
    CurrentListing = listing;
    host.Shown = listing;
    TEESubListing::HideAll();
    LoadRows(listing, element);
    host.WheelGuard.Guard(*listing);
    listing->FitContent();
    listing->Area()->show();
    listing->Area()->raise();
}

// ---- pages -----------------------------------------------------------------------

TEESubListing* TEESubListing::CreateSub(TEEListing* parent, TEEListing* backTarget)
{
    TEditorHost& host = Host();
    if (!parent || parent->IsSub()) {
        ShowMessage(
            QStringLiteral("Internal Error: TEESubListing.Create: Inherited Constructor not suitable for SubListings"));
        return nullptr;
    }
    auto* sub = new TEESubListing;
    host.Owned.emplace_back(sub);
    sub->ParentListing = parent;
    sub->BackTarget = backTarget ? backTarget : parent;
    parent->SubListings.push_back(sub);
    const int areaHeight = (host.Panel ? host.Panel->height() : 0) - PageShortfall;
    sub->MakeArea(areaHeight, true);
    if (!host.BackBar) {
        auto* bar = new TFramePanel(host.Panel);
        bar->SetColor(BackBarColor);
        bar->setGeometry(0, areaHeight - 1, sub->Area()->width(), RowHeight);
        bar->hide();
        auto* button = new TRibbonButton(bar);
        button->setGeometry(5, 5, 100, 30);
        button->SetCaption(Tr(upropertyeditor::seeback));
        button->SetPicture(uBuiltInImages::Find(QStringLiteral("ArrowLeft")));
        button->PicTop = 3;
        QObject::connect(button, &TRibbonButton::clicked, [] { BackClick(); });
        host.BackBar = bar;
        host.BackButton = button;
    }
    FillTarget = sub;
    NextTop = 0;
    RelistMode = false;
    return sub;
}

void TEESubListing::BeginFill(TEESubListing* sub)
{
    SavedListing = CurrentListing;
    SavedRelistIndex = RelistIndex;
    CurrentListing = sub;
    RelistIndex = 0;
}

void TEESubListing::EndFill(TEESubListing*)
{
    CurrentListing = SavedListing;
    RelistIndex = SavedRelistIndex;
}

void TEESubListing::Show(TEESubListing* sub)
{
    if (!sub) {
        return;
    }
    uDebugLog::DebugLn("TEESubListing.Show:Index:", std::to_string(TFileLoad::EntryIndex));
    LoadRows(sub, CurrentElement);
    Host().WheelGuard.Guard(*sub);
    sub->FitContent();
    sub->Area()->show();
    sub->Area()->raise();
    if (TFramePanel* bar = Host().BackBar) {
        bar->show();
        bar->raise();
    }
    if (TRibbonButton* button = Host().BackButton) {
        button->setFocus();
    }
    CurrentSub = sub;
}

void TEESubListing::HideAll()
{
    HidePagesOf(CurrentListing);
}

void TEESubListing::BackClick()
{
    TEESubListing* current = CurrentSub;
    if (!current) {
        return;
    }
    current->Area()->hide();
    const auto& siblings = current->ParentListing->SubListings;
    const auto it = std::find(siblings.begin(), siblings.end(), current->BackTarget);
    if (it != siblings.end()) {
        CurrentSub = *it;
    } else {
        if (TFramePanel* bar = Host().BackBar) {
            bar->hide();
        }
        CurrentSub = nullptr;
    }
    RefreshValues();
}

// ---- rows ------------------------------------------------------------------------

TEEEintrag::TEEEintrag()
{
    TEEListing* target = TPropertyEditor::FillTarget;
    if (target) {
        setParent(target->Content());
        target->Entries.push_back(this);
    } else {
        TEditorHost& host = Host();
        if (!host.Orphans) {
            host.Orphans = std::make_unique<QWidget>();
        }
        setParent(host.Orphans.get());
    }
    Listing = target;
    setFrameStyle(QFrame::NoFrame);
    setGeometry(0, TPropertyEditor::NextTop, TPropertyEditor::RowWidth, TPropertyEditor::RowHeight);
    TPropertyEditor::NextTop += TPropertyEditor::RowHeight;
    show();
}

void TEEEintrag::Finish()
{
    if (Listing) {
        Listing->FitContent();
    }
}

TEEEintrag::TRelistMismatch::TRelistMismatch()
    : FSavedTarget(std::exchange(TPropertyEditor::FillTarget, nullptr)), FSavedTop(TPropertyEditor::NextTop)
{
    TPropertyEditor::ShowMessage(QStringLiteral("Internal Error: the rebuilt listing differs from the first build"));
}

TEEEintrag::TRelistMismatch::~TRelistMismatch()
{
    TPropertyEditor::FillTarget = FSavedTarget;
    TPropertyEditor::NextTop = FSavedTop;
}

void TEEEintrag::LoadValue(const TFLObjectRef&)
{
}

void TEEEintrag::ApplyIndex() const
{
    if (Indexed) {
        TFileLoad::EntryIndex = Index;
    }
}

void TEEEintrag::SetRowColor(TColor color)
{
    SetColor(this, color);
}

QLineEdit* TEEEintrag::MakeEdit(int x, int y, int w, int h, const QString& text, std::function<void()> done)
{
    auto* edit = new QLineEdit(text, this);
    edit->setMaxLength(uTextCaps::MaxTextLength); // what a project file keeps
    edit->setGeometry(x, y, w, h);
    connect(edit, &QLineEdit::editingFinished, this, std::move(done));
    return edit;
}

QLabel* TEEEintrag::MakeLabel(int x, int y, int w, int h, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(x, y, w, h);
    return label;
}

void TEEEintrag::FitCaptions()
{
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label || label->isHidden() || label->text().isEmpty())
            continue;
        const QMargins m = label->contentsMargins();
        int needed = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
        needed += m.left() + m.right() + 2 * label->margin();
        // Up to the next control that shares the label's line.
        int end = std::max(width(), TPropertyEditor::RowWidth);
        for (const QWidget* other : controls)
            if (other != label && !other->isHidden() && other->x() > label->x() &&
                other->y() < label->y() + label->height() && label->y() < other->y() + other->height())
                end = std::min(end, other->x() - 2);
        const int room = std::max(end - label->x(), label->width());
        if (needed <= label->width() && !label->wordWrap())
            continue;
        if (needed <= room) {
            label->setWordWrap(false);
            label->resize(needed, label->height());
        } else {
            label->setWordWrap(true);
            label->resize(room, std::max(label->height(), label->heightForWidth(room)));
        }
    }
}

void TEEEintrag::SetCheckCaption(QCheckBox* box, const QString& caption, int laidOutWidth)
{
    box->setText(caption);
    const int room = std::max(laidOutWidth, TPropertyEditor::RowWidth - box->x());
    box->resize(std::clamp(box->sizeHint().width(), laidOutWidth, room), box->height());
}

TRibbonButton* TEEEintrag::MakeArrowButton(std::function<void()> click)
{
    auto* button = new TRibbonButton(this);
    button->setGeometry(332, 7, 28, 28);
    button->SetPicture(uBuiltInImages::Find(QStringLiteral("ArrowRight")));
    button->PicLeft = 3;
    button->PicTop = 2;
    connect(button, &TRibbonButton::clicked, this, std::move(click));
    return button;
}
