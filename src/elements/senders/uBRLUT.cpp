/*
 * Reads a two-column text file into a table of X and Y values and answers lookups in it, either
 * with the row at or below x or interpolated between two rows. PrepareLUT drives the loading:
 * read, check that X ascends, then build the bucket index. Compiled formulas arrive through the
 * target set on FEntry and run down through TBRLUT::Evaluate to the table, which relies on the
 * index being built. The editor's viewer reads the file again into a second table, so the one used
 * by formulas stays untouched. Both ways of loading report through the shared FStatus.
 */
#include "elements/senders/uBRLUT.h"

#include "foundation/uByteOrderMark.h"
#include "foundation/uCloseRequest.h"
#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uRegularFile.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

// --- the table ---

namespace {

// Both tolerances are absolute distances in X. This wider one places values and rows in buckets;
// the narrower one below decides whether x counts as lying on a row.
constexpr double IndexTolerance = 1e-6;
constexpr double RowTolerance = 1e-8;

// Splits a device's bytes into lines ending at LF, CRLF or a lone CR,
// holding at most one row's length and one read block at a time.
class TLineSplitter {
public:
    enum TResult { Line, End, TooLong };

    explicit TLineSplitter(QIODevice& source) : FSource(source) {}

    // The next line, valid until the next call.
    TResult Next(std::string_view& line)
    {
        for (;;) {
            const std::size_t end = FBuffer.find_first_of("\r\n", FPos);
            // A CR as the last buffered byte may be the first half of a CRLF split between two
            // blocks. Unless the source has ended, more is read first; taking it as a line end
            // would turn the following LF into an empty line, which ends the table.
            if (end != std::string::npos && !(FBuffer[end] == '\r' && end + 1 == FBuffer.size() && !FEnd)) {
                if (end - FPos > TLutTable::MaxRowBytes)
                    return TooLong;
                // The view points into FBuffer. Only FPos moves afterwards; the bytes are dropped
                // in Refill, during a later call.
                line = std::string_view(FBuffer).substr(FPos, end - FPos);
                // When the terminator is the last byte, compare sees one character only and
                // reports a difference, so a lone CR or LF is skipped as one byte.
                const bool crlf = FBuffer.compare(end, 2, "\r\n") == 0;
                FPos = end + (crlf ? 2 : 1);
                return Line;
            }
            // Stops while the line is still incomplete, so input without line ends cannot make the
            // buffer grow with the file.
            if (end == std::string::npos && FBuffer.size() - FPos > TLutTable::MaxRowBytes)
                return TooLong;
            if (FEnd) {
                // A last line without terminator still counts: "1 2\n3 4" yields "1 2", then "3
                // 4", then End.
                if (FPos >= FBuffer.size())
                    return End;
                line = std::string_view(FBuffer).substr(FPos);
                FPos = FBuffer.size();
                return Line;
            }
            Refill();
        }
    }

private:
    void Refill()
    {
        // Drops the consumed bytes and moves the unfinished line to the front, so the new block
        // continues it.
        FBuffer.erase(0, FPos);
        FPos = 0;
        const std::size_t kept = FBuffer.size();
        FBuffer.resize(kept + Block);
        const qint64 n = FSource.read(FBuffer.data() + kept, Block);
        FBuffer.resize(kept + static_cast<std::size_t>(std::max<qint64>(n, 0)));
        // Only a read that delivers nothing ends the input; a short block does not, as a device
        // may return less than was asked for.
        FEnd = n <= 0;
    }

    static constexpr qint64 Block = 64 * 1024;
    QIODevice& FSource;
    std::string FBuffer;
    std::size_t FPos = 0;
    bool FEnd = false;
};

} // namespace

bool TLutTable::Read(std::string_view text, bool& failed)
{
    // Wraps the caller's bytes without copying them. That holds because the buffer is used only
    // within this call, while text is still valid.
    QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return Read(buffer, failed);
}

bool TLutTable::Read(QIODevice& source, bool& failed)
{
    // Tells the two kinds of false apart: it becomes true for an unreadable row and stays false
    // for a table without rows or a close request.
    failed = false;
    // Has to precede the splitter's first read, or the mark would become part of the first X.
    uByteOrderMark::Skip(source);
    std::vector<double> xs;
    std::vector<double> ys;
    TLineSplitter lines(source);
    std::string_view line;
    for (;;) {
        // A table of a gigabyte takes many seconds: the close request ends
        // it at once, with no rows.
        if (uCloseRequest::Requested()) {
            Clear();
            return false;
        }
        const TLineSplitter::TResult next = lines.Next(line);
        if (next == TLineSplitter::End || (next == TLineSplitter::Line && line.empty()))
            break; // the first empty line ends the table
        bool okX = false;
        bool okY = false;
        double x = 0;
        double y = 0;
        // A line that is too long is treated like one without a separator: both flags stay false
        // and the read fails below. In a good row the first blank or tab divides the numbers, so
        // "1.5 20" gives x = 1.5 and y = 20.
        const std::size_t p = next == TLineSplitter::Line ? line.find_first_of(" \t") : std::string_view::npos;
        if (p != std::string_view::npos) {
            x = uConvert::TextToReal(line.substr(0, p), okX);
            y = uConvert::TextToReal(line.substr(p + 1), okY);
        }
        if (!okX || !okY) {
            failed = true;
            Clear();
            return false;
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    // The old rows and index go only now, when the new rows are complete. FCount stays 0 until
    // BuildFastIndex runs, and until then Evaluate returns not-a-number.
    Clear();
    X = std::move(xs);
    Y = std::move(ys);
    return !X.empty();
}

void TLutTable::Clear()
{
    X.clear();
    Y.clear();
    FCount = 0;
    FBuckets.clear();
}

// Strictly ascending is required. The negated comparison also rejects equal neighbours and, from
// two rows on, not-a-number values: 1, 2, 2 fails. A table without rows fails as well.
bool TLutTable::Ascending() const
{
    // Compared from the second row on: a start value below the first X
    // would equal it for X beyond about 1e15 and reject a valid table.
    for (std::size_t i = 1; i < X.size(); ++i)
        if (!(X[i - 1] < X[i]))
            return false;
    return !X.empty();
}

// Divides the X range evenly into as many buckets as there are rows and notes for each the row
// where a search should start. The rows must already ascend. For X = 0, 1, 10 the width is 5, the
// edges are 0, 5 and 10, and the buckets hold rows 0, 1 and 2.
void TLutTable::BuildFastIndex()
{
    FCount = static_cast<int>(X.size());
    // The zeros also serve edges for which the loop finds no row: a search from there starts at
    // the first row, which is slower but still valid.
    FBuckets.assign(X.size(), 0);
    if (FCount == 0)
        return;
    FFirstX = X.front();
    FLastX = X.back();
    // A single row has no span; the width 0 makes FastIndex skip the buckets.
    FBucketWidth = FCount > 1 ? (FLastX - FFirstX) / (FCount - 1) : 0;
    // The edges rise with k, so each scan resumes at the row found for the previous edge and need
    // not start over.
    int j = 0;
    for (int k = 0; k < FCount; ++k) {
        const double edge = FFirstX + FBucketWidth * k;
        for (int i = j; i < FCount; ++i) {
            if (std::abs(edge - X[static_cast<std::size_t>(i)]) <= IndexTolerance) {
                FBuckets[static_cast<std::size_t>(k)] = i;
                j = i;
                break;
            }
            // The edge lies below row i, so the search must begin one row earlier; the maximum
            // covers i = 0.
            if (edge <= X[static_cast<std::size_t>(i)]) {
                FBuckets[static_cast<std::size_t>(k)] = std::max(i - 1, 0);
                j = std::max(i - 1, 0);
                break;
            }
        }
    }
}

int TLutTable::FastIndex(double x) const
{
    // Row 0 is only a placeholder here. With no rows it is not a valid index, so callers must test
    // for an empty table first, as Evaluate does.
    if (FCount == 0 || std::isnan(x))
        return 0;
    // Beyond either end the nearest end row is used, so nothing is extrapolated. This also keeps x
    // within the table's range for the bucket computation below.
    if (x >= FLastX - RowTolerance)
        return FCount - 1;
    if (x <= FFirstX + RowTolerance || !(FBucketWidth > 0))
        return 0;
    // A span beyond the double range gives an infinite width and a
    // not-a-number bucket; the plain search holds where the buckets cannot.
    const double bucket = std::trunc((x - FFirstX) / FBucketWidth + IndexTolerance);
    if (!std::isfinite(FBucketWidth) || std::isnan(bucket))
        return PlainIndex(x);
    // The not-a-number case has to be ruled out before this line, because clamping does not remove
    // it and converting it to int is undefined.
    const int k = static_cast<int>(std::clamp(bucket, 0.0, static_cast<double>(FCount - 1)));
    const int s = FBuckets[static_cast<std::size_t>(k)];
    if (std::abs(x - X[static_cast<std::size_t>(s)]) <= RowTolerance)
        return s;
    // Walks to the first row clearly above x and steps back one. With X = 0, 1, 10 and x = 7, the
    // bucket is trunc(7 / 5) = 1, the walk starts at row 1, stops at row 2 and returns 1.
    int i = s;
    while (i < FCount && !(x < X[static_cast<std::size_t>(i)] - RowTolerance))
        ++i;
    return std::max(i - 1, 0);
}

int TLutTable::PlainIndex(double x) const
{
    if (FCount == 0 || std::isnan(x))
        return 0;
    const auto end = X.begin() + FCount;
    // Follows the rule of the walk in FastIndex, but by binary search and without the buckets: the
    // first row more than the tolerance above x, then one back.
    const auto above = std::upper_bound(X.begin(), end, x, [](double v, double e) { return v < e - RowTolerance; });
    return std::max(static_cast<int>(above - X.begin()) - 1, 0);
}

// Expects i from FastIndex and returns the upper row for interpolation. Getting i itself back
// means there is nothing to interpolate: x lies on the row, before the first or past the last.
int TLutTable::GetNextGreater(double x, int i) const
{
    if (i >= FCount - 1)
        return i;
    if (x <= X[static_cast<std::size_t>(i)] + RowTolerance)
        return i;
    if (x < X[static_cast<std::size_t>(i) + 1])
        return i + 1;
    // Reached only when x is not below the following row, which contradicts the index passed in;
    // the lookup then falls back to row i.
    uDebugLog::DebugLn("Internal Error in FastIndex:GetNextGreater!");
    return i;
}

double TLutTable::Evaluate(double x, bool interpolate) const
{
    // Without a built index FCount is 0, so this test also keeps the row accesses below within
    // bounds.
    if (std::isnan(x) || FCount == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const int i = FastIndex(x);
    const std::size_t a = static_cast<std::size_t>(i);
    if (!interpolate)
        return Y[a];
    const int j = GetNextGreater(x, i);
    if (i == j)
        return Y[a];
    const std::size_t b = static_cast<std::size_t>(j);
    const double run = X[b] - X[a];
    // For rows (1, 5) and (10, 50), x = 4 gives 45 * 3 / 9 + 5 = 20; without interpolation the
    // answer would be 5.
    if (std::isfinite(run))
        return ((Y[b] - Y[a]) * (x - X[a])) / run + Y[a];
    // Rows further apart than the double range: halved, the distances fit.
    return (Y[b] - Y[a]) * ((x / 2 - X[a] / 2) / (X[b] / 2 - X[a] / 2)) + Y[a];
}

// --- the element ---

namespace {

TClassListing ClassListing;

// The 24 x 20 table icon "BRLUT2", painted once and registered before the
// first table shows it.
void RegisterPicture()
{
    static const bool done = [] {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QColor(0x3C, 0x46, 0x50));
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 21, 17);
        p.fillRect(2, 2, 20, 4, QColor(0xC4, 0xDB, 0xF2));
        p.drawLine(11, 1, 11, 18);
        p.drawLine(1, 6, 22, 6);
        p.drawLine(1, 10, 22, 10);
        p.drawLine(1, 14, 22, 14);
        p.end();
        uBuiltInImages::Register(QStringLiteral("BRLUT2"), image);
        return true;
    }();
    (void)done;
}

} // namespace

TBRLUT::TBRLUT(QWidget* owner) : TBRElement(owner), FEntry(TDynaFunctionDefins::Create())
{
    Kind = KindLookUpTable;
    TypeName = QStringLiteral("BRLUT");
    Direction = fdNone;
    FileSet = ClassSet();
    RegisterPicture();
    resize(DefaultWidth, DefaultHeight);
    int frameWidth = 4;
    SetFrameWidth(frameWidth);
    Frame.BrushColor = 0xC0C0C0;
    Frame.PenColor = 0xC0C0C0;
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    // Starts at x = 28 to clear the 24 pixel wide icon; the file name in the line below can start
    // at 3.
    NameLabel->setGeometry(28, 0, width() - 3, 20);
    FileLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    FileLabel->setGeometry(3, 20, width() - 3, 20);
    Icon = new QLabel(this);
    Icon->setPixmap(QPixmap::fromImage(uBuiltInImages::Find(QStringLiteral("BRLUT2"))));
    Icon->setGeometry(0, 0, 24, 20);
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    Icon->show();
    // The lambda holds a bare pointer to this element, which is why the destructor has to withdraw
    // the entry. It looks up the table and the interpolation setting at each call, so formulas
    // need not be compiled again when these change.
    FEntry->Target = [this](double x) { return Evaluate(x); };
    PanelResize(this);
    TEditComp::CreateForElement(this);
    std::string name = Tr(ubrlut::slutdenom).toStdString();
    SetDenom(name);
    UpdateLabels();
    NotifyChanged(this);
    Refresh = false;
    Streaming = true;
}

TBRLUT::~TBRLUT()
{
    // Formulas compiled against the table get not-a-number from now on.
    FEntry->Withdraw();
}

TBRElement* TBRLUT::ElemCreate()
{
    return CreateOnCurrentSheet<TBRLUT>();
}

TEEListing* TBRLUT::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRLUT::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRLUT::BuildListing()
{
    using E = TBRElement;
    using L = TBRLUT;
    namespace c = ubrcontrols;
    namespace t = ubrlut;
    const bool fresh = uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::sluttitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEintrag* name = TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom,
                                                L::ShowDenomField.Get, L::ShowDenomField.Set);
    name->SetRowColor(0xA5F5FA);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEDateiOeffnen::Add(Tr(t::slutfile), &L::GetFileName, &L::SetFileName);
    // The row is created now but gets its page only at the end of this method, after the main
    // listing's rows are done.
    auto* values = TEEESubLister::Add(Tr(t::slutwerte));
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::slutzwischenwert), Tr(t::slutinterpolier), L::InterpolateField.Get,
                         L::InterpolateField.Set);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::slutonrun), Tr(t::sluthide), L::HideInRunField.Get, L::HideInRunField.Set);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::slutdescr));
    TEEELinie::Add();
    TEEListing* listing = ClassListing.Get();
    // The value page is made with the listing and re-filled with it.
    TEESubListing* page = fresh || listing->SubListings.empty() ? TEESubListing::CreateSub(listing, listing)
                                                                : listing->SubListings.front();
    // Redirects the Add calls to the page until EndFill, so the viewer must be added between the
    // two.
    TEESubListing::BeginFill(page);
    // The caption getter is the one that loads FShown; the other two merely point into it. The
    // caption has to be fetched first for the values to match it.
    TEEEArrayViewer::Add(&L::GetTableCaption, &L::GetXValues, &L::GetYValues);
    TEESubListing::EndFill(page);
    values->SubListing = page;
}

void TBRLUT::BuildFLSet()
{
    using E = TBRElement;
    using L = TBRLUT;
    TFLSet::Create(SectionKey, &L::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEBool::Create("showDenom", L::ShowDenomField.Get, L::ShowDenomField.Set);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    // Only the file's name is stored with the element, not its rows, so the table has to be loaded
    // again from disk.
    TFLEString::Create("filename", &L::GetFileName, &L::SetFileName);
    TFLEBool::Create("interpolate", L::InterpolateField.Get, L::InterpolateField.Set);
    TFLEBool::Create("hideInRun", L::HideInRunField.Get, L::HideInRunField.Set);
}

// --- the table file ---

bool TBRLUT::LoadLutFile(TLutTable& table)
{
    // Here, and when opening fails, the table is emptied, so rows from an earlier file cannot
    // outlive a failed load.
    if (FFileName.isEmpty()) {
        FStatus = Tr(ubrlut::slutkeinedatei);
        table.Clear();
        return false;
    }
    QFile file;
    // The path is made absolute only for opening; FFileName keeps the form that was entered.
    if (!uRegularFile::OpenRead(file, QString::fromStdString(uFileNames::MakeAbsolutePath(FFileName.toStdString())))) {
        FStatus = Tr(ubrlut::slutfehleroeffnen);
        table.Clear();
        return false;
    }
    bool failed = false;
    const bool read = table.Read(file, failed);
    if (failed)
        FStatus = Tr(ubrlut::slutfehlerladen);
    return read;
}

bool TBRLUT::CheckAscending(const TLutTable& table)
{
    // Leaves FStatus alone, so that a message set while loading is not replaced by one about the
    // order.
    if (table.X.empty())
        return false;
    const bool ascending = table.Ascending();
    FStatus = Tr(ascending ? ubrlut::slutanforderfuellt : ubrlut::slutfehleraufsteigend);
    return ascending;
}

void TBRLUT::PrepareLUT()
{
    // Each step runs only if the one before succeeded. Rows that do not ascend stay in the table
    // without an index, so lookups in them give not-a-number.
    FValid = LoadLutFile(FTable);
    if (FValid)
        FValid = CheckAscending(FTable);
    if (FValid)
        FTable.BuildFastIndex();
}

double TBRLUT::Evaluate(double x) const
{
    return FTable.Evaluate(x, FInterpolate);
}

// --- overrides ---

void TBRLUT::UpdateLabels()
{
    NameLabel->setText(FShowDenom ? Denom : QString());
}

void TBRLUT::PanelResize(QObject*)
{
    if (!FileLabel)
        return; // the base constructor's first resize
    NameLabel->resize(std::max(width() - 3, 0), NameLabel->height());
    FileLabel->resize(std::max(width() - 3, 0), FileLabel->height());
}

void TBRLUT::Clone()
{
    LastClone = CloneThroughFileSet();
}

TEEListing* TBRLUT::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRLUT::ShowCompileState()
{
    if (Attached)
        return;
    // An element without a name gets the neutral colour, even when its table is faulty.
    if (Disabled || Denom.isEmpty())
        Frame.PenColor = 0xC0C0C0;
    else
        Frame.PenColor = FValid && Compiled ? 0x85C47D : 0x2222BD;
    update();
}

// --- accessors ---

void TBRLUT::GetFileName(std::string& value)
{
    value = FFileName.toStdString();
}

void TBRLUT::SetFileName(std::string& value)
{
    // Surrounding blanks are removed. Only the name changes here; formulas keep the table loaded
    // last until PrepareLUT runs again.
    FFileName = QString::fromStdString(value).trimmed();
    FileLabel->setText(FFileName);
    const bool wide = uDrawHelpers::TextWidthOf(FFileName, FileLabel->font()) > width() - 3;
    // A name too wide for the label is aligned right, which cuts off its beginning and keeps the
    // end with the actual file name visible. At width 120 the limit is 117 pixels.
    FileLabel->setAlignment((wide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRLUT::GetTableCaption(std::string& value)
{
    // The viewer reloads the file, so that edits on disk show at once. It
    // reads into rows of its own: formulas keep the prepared table, which a
    // port thread may be reading, until the next run start.
    if (LoadLutFile(FShown))
        CheckAscending(FShown);
    value = (Tr(ubrlut::sluttabelle) + QStringLiteral(": ") + FStatus).toStdString();
}

void TBRLUT::GetXValues(const std::vector<double>*& value)
{
    // Hands out a pointer, not a copy. It is valid while the element lives, but the rows behind it
    // are replaced when GetTableCaption loads again.
    value = &FShown.X;
}

void TBRLUT::GetYValues(const std::vector<double>*& value)
{
    value = &FShown.Y;
}

void TBRLUT::LabelsChanged()
{
    UpdateLabels();
    NotifyChanged(this);
}

using L = TBRLUT;
// Carries LabelsChanged as its follow-up, so a switch of the name display reaches the label and is
// reported as a change.
const TFieldAccess<bool> L::ShowDenomField = uFieldAccess::Bool(&L::FShowDenom, &L::LabelsChanged);
// Has no follow-up: Evaluate reads the flag at each lookup, and neither the rows nor the index
// depend on it.
const TFieldAccess<bool> L::InterpolateField = uFieldAccess::Bool(&L::FInterpolate);
const TFieldAccess<bool> L::HideInRunField = uFieldAccess::Bool<TBRElement>(&TBRElement::HideInRun);
