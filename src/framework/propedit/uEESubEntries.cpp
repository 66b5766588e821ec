/*
 * Builds the rows that lead from a listing to its pages, and the row that shows a table of X and Y
 * values. An opening row that carries an index writes it to TFileLoad::EntryIndex before
 * TEESubListing::Show runs, because Show loads the page's rows at once and they work under that
 * shared index. Loading goes from getter to widget; an edit or a picked colour goes from widget to
 * setter on TPropertyEditor::CurrentElement. The table only reads, and follows its page's size
 * through an event filter.
 */
#include "framework/propedit/uEESubEntries.h"

#include "foundation/uConvert.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>

// ---- sub-lister ------------------------------------------------------------------

TEEESubLister::TEEESubLister()
    : Label(MakeLabel(10, 10, 130, 20, QString())), OpenButton(MakeArrowButton([this] { OpenClick(); }))
{
}

// The row has no accessors, so created is not checked. The caller still has to set SubListing:
// while it is null, a click opens nothing.
TEEESubLister* TEEESubLister::Add(const QString& caption)
{
    bool created = false;
    auto* row = Obtain<TEEESubLister>(created);
    row->SetCaption(caption);
    return row;
}

void TEEESubLister::SetCaption(const QString& caption)
{
    Label->setText(caption);
}

void TEEESubLister::OpenClick()
{
    // Must precede Show: on an indexed row with Index 3 the page's rows load while EntryIndex is
    // 3, so an index title there ends in 3.
    ApplyIndex();
    TEESubListing::Show(SubListing);
}

// ---- curve row -------------------------------------------------------------------

TEEEEingColSub::TEEEEingColSub()
    : Label(MakeLabel(10, 10, 130, 20, QStringLiteral("Eingang"))),
      EqualsLabel(MakeLabel(128, 10, 12, 20, QStringLiteral("="))),
      SourceEdit(MakeEdit(140, 7, 151, 20, QStringLiteral("Input1"), [this] { OnEditDone(); })),
      ColorShape(new TEEColorShape(this, [this] { ColorClick(); })),
      OpenButton(MakeArrowButton([this] { OpenClick(); }))
{
    ColorShape->setGeometry(290, 7, 37, 28);
}

TEEEEingColSub* TEEEEingColSub::Add(const QString& caption, TStringMethod sourceGetter, TStringMethod sourceSetter,
                                    TColorMethod colorGetter, TColorMethod colorSetter)
{
    bool created = false;
    auto* row = Obtain<TEEEEingColSub>(created);
    // A row met again in a re-run keeps the accessors of its first build; only caption and colour
    // are set anew.
    if (created) {
        row->SourceGetter = std::move(sourceGetter);
        row->SourceSetter = std::move(sourceSetter);
        row->ColorGetter = std::move(colorGetter);
        row->ColorSetter = std::move(colorSetter);
    }
    row->SetCaption(caption);
    row->SetRowColor(RowColor);
    return row;
}

void TEEEEingColSub::SetCaption(const QString& caption)
{
    Label->setText(caption);
}

void TEEEEingColSub::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    std::string source;
    SourceGetter(element, source);
    SourceEdit->setText(QStr(source));
    TColor color = 0;
    ColorGetter(element, color);
    ColorShape->SetBrushColor(color);
}

void TEEEEingColSub::OnEditDone()
{
    // The index may belong to another row by now: after curves 1 to 3 have loaded it stands at 3,
    // and an edit in row 1 has to put 1 back before the setter runs.
    ApplyIndex();
    std::string source = StdStr(SourceEdit->text());
    SourceSetter(TPropertyEditor::CurrentElement, source);
}

void TEEEEingColSub::ColorClick()
{
    ApplyIndex();
    const std::optional<TColor> chosen = TPropertyEditor::Dialogs().PickColor(this, DialogColor);
    if (!chosen) {
        return;
    }
    // TColorMethod serves getters as well and so takes a modifiable reference, which the const
    // optional cannot supply.
    TColor color = *chosen;
    DialogColor = color;
    ColorShape->SetBrushColor(color);
    ColorSetter(TPropertyEditor::CurrentElement, color);
}

void TEEEEingColSub::OpenClick()
{
    ApplyIndex();
    TEESubListing::Show(SubListing);
}

// ---- value table -----------------------------------------------------------------

TEEEArrayViewer::TEEEArrayViewer() : Label(MakeLabel(10, 10, 130, 20, QString())), Grid(new QTableWidget(0, 2, this))
{
    Grid->setHorizontalHeaderLabels({Tr(upropertyeditor::seeindex), Tr(upropertyeditor::seewert)});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(0, 80);
    Grid->setColumnWidth(1, 290);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid->setPalette(palette());
    // The base constructor has already set Listing, which is null for a row made without a fill
    // target. The viewport is watched, not the area, because its size is the one FillPage uses.
    if (Listing && Listing->Area()) {
        Listing->Area()->viewport()->installEventFilter(this);
    }
    FillPage();
}

TEEEArrayViewer* TEEEArrayViewer::Add(TStringMethod textGetter, TRealArrayMethod xGetter, TRealArrayMethod yGetter)
{
    bool created = false;
    auto* row = Obtain<TEEEArrayViewer>(created);
    if (created) {
        row->TextGetter = std::move(textGetter);
        row->XGetter = std::move(xGetter);
        row->YGetter = std::move(yGetter);
    }
    return row;
}

// The viewer covers its page; the grid lies below the status line.
void TEEEArrayViewer::FillPage()
{
    if (Listing && Listing->Area()) {
        const QSize page = Listing->Area()->viewport()->size();
        setGeometry(0, 0, page.width(), page.height());
    }
    // The status line may be long ("Wertetabelle: Fehler: ..."): it takes
    // the page's width.
    Label->resize(std::max(Label->width(), width() - 2 * Label->x()), Label->height());
    // The top 40 pixels stay with the status line: a page 300 high leaves 260 for the grid, and
    // one under 40 leaves 0 rather than a negative height.
    Grid->setGeometry(0, 40, width(), std::max(0, height() - 40));
    if (Listing) {
        // FitContent sets the content to RowWidth, so the page's width has to be applied after it.
        Listing->FitContent();
        Listing->Content()->resize(width(), Listing->Content()->height());
    }
}

bool TEEEArrayViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && Listing && Listing->Area() && watched == Listing->Area()->viewport()) {
        FillPage();
    }
    return TEEEintrag::eventFilter(watched, event);
}

void TEEEArrayViewer::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    std::string text;
    TextGetter(element, text);
    Label->setText(QStr(text));
    const std::vector<double>* xs = nullptr;
    const std::vector<double>* ys = nullptr;
    XGetter(element, xs);
    YGetter(element, ys);
    // Only pairs are shown: 5 X values and 3 Y values give 3 rows, and a null array counts as
    // empty.
    const std::size_t n = xs && ys ? std::min(xs->size(), ys->size()) : 0;
    XLines = {QStringLiteral("X")};
    YLines = {QStringLiteral("Y")};
    if (n == 0) {
        XLines << QStringLiteral(" ");
        YLines << Tr(upropertyeditor::seenovalues);
    }
    for (std::size_t i = 0; i < n; ++i) {
        XLines << QStr(uConvert::RealToGeneralText((*xs)[i]));
        YLines << QStr(uConvert::RealToGeneralText((*ys)[i]));
    }
    Grid->setHorizontalHeaderLabels({XLines.front(), YLines.front()});
    // The first line is the title, so 4 lines make 3 rows; without values the placeholder line
    // still makes one. Surplus rows of an earlier load go with their items.
    Grid->setRowCount(static_cast<int>(XLines.size()) - 1);
    for (int r = 1; r < XLines.size(); ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? XLines[r] : YLines[r]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r - 1, c, item);
        }
    }
    FillPage();
}
