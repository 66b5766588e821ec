/*
 * Turns the live values of up to ten channels into lines of a text file. On the updating thread a
 * new value or text of channel 1 makes AddRow put one row into FRows; on the GUI thread
 * UpdateDisplay swaps that buffer, formats the rows and hands them to FFile as one block.
 * StreamStart sets the time base and opens the file, StreamStop writes the remaining rows and
 * closes it, and FFileCreated decides between a new file and appending. The property editor and
 * the project file work through the same getters and setters, which also keep the class-wide
 * entries in step with the channel quantity.
 */
#include "elements/charts/uBRFileRec.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uNotifys.h"
#include "foundation/uTextCaps.h"
#include "foundation/uTickCount.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBuiltInImages.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

TClassListing ClassListing;
// Indexed by channel number, so slots 0 and 1 stay empty. A QPointer turns null when its row is
// deleted, so no entry can dangle once a listing is gone.
std::array<QPointer<TEEEintrag>, TBRFileRec::MaxChannels + 1> ChannelRows;

// The 24 x 20 recorder icon "filerec", painted once and registered before
// the first recorder shows it.
void RegisterPicture()
{
    // The static's initialiser runs once per process, so further recorders find the picture
    // already registered.
    static const bool done = [] {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3C, 0x46, 0x50), 1.0));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(15, 1), QPointF(20, 6), QPointF(20, 19), QPointF(4, 19)}));
        p.setPen(QPen(QColor(0x7C, 0x86, 0x90), 1.0));
        for (int y = 8; y <= 16; y += 3)
            p.drawLine(QPointF(7, y), QPointF(17, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawEllipse(QPointF(7.5, 4.5), 2.5, 2.5);
        // Painting has to end before the image is handed on, otherwise the painter would still
        // hold it.
        p.end();
        uBuiltInImages::Register(QStringLiteral("filerec"), image);
        return true;
    }();
    (void)done;
}

} // namespace

TBRFileRec::TBRFileRec(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRFileRec");
    Direction = fdNumberText;
    FileSet = ClassSet();
    RegisterPicture();
    resize(DefaultWidth, DefaultHeight);
    int frameWidth = 4;
    SetFrameWidth(frameWidth);
    Frame.BrushColor = 0xC0C0C0;
    Frame.PenColor = 0xC0C0C0;
    NameLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->setGeometry(28, 0, width() - 3, 20);
    FileLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    FileLabel->setGeometry(3, 20, width() - 3, 20);
    Icon = new QLabel(this);
    Icon->setPixmap(QPixmap::fromImage(uBuiltInImages::Find(QStringLiteral("filerec"))));
    Icon->setGeometry(0, 0, 24, 20);
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    Icon->show();
    // Rows arrive on one thread and leave on another, so the buffer is bounded; when it is full
    // the user gets the loss notice instead of the memory growing on.
    FRows.SetLimit(BufferLimit);
    FRows.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    // Column 0 holds the row time and the channels start at column 1, hence one column more than
    // channels.
    FRows.SetWidth(FChannelQty + 1);
    // The recorder stands in its own table as channel 1, so AddRow can read all channels in one
    // loop. Loops that configure or delete sub-elements must therefore start at 2.
    Channels[1] = this;
    for (int i = 2; i <= MaxChannels; ++i) {
        auto* channel = new TBRElement(this);
        channel->Attached = true;
        channel->Refresh = false;
        channel->Direction = fdNumberText;
        channel->TypeName = QStringLiteral("BRFileRecCH%1").arg(i);
        channel->hide();
        Channels[static_cast<std::size_t>(i)] = channel;
    }
    // Needs both labels, which exist from here on; the earlier resize calls return at once in
    // PanelResize.
    PanelResize(this);
    TEditComp::CreateForElement(this);
    // The setters take a non-const reference, so a named string is needed here rather than a
    // literal.
    std::string file = "record.dat";
    SetFileName(file);
    std::string name = Tr(ubrfilerec::srecdenom).toStdString();
    SetDenom(name);
    UpdateLabels();
    NotifyChanged(this);
    Streaming = true;
    Refresh = true;
}

TBRFileRec::~TBRFileRec()
{
    // Slot 1 is this object itself and must not be deleted here. Deleting a child also takes it
    // off the Qt parent's list, so QWidget does not delete it a second time.
    for (int i = 2; i <= MaxChannels; ++i) {
        delete Channels[static_cast<std::size_t>(i)];
        Channels[static_cast<std::size_t>(i)] = nullptr;
    }
}

TBRElement* TBRFileRec::ElemCreate()
{
    return CreateOnCurrentSheet<TBRFileRec>();
}

TEEListing* TBRFileRec::Listing()
{
    return ClassListing.Get();
}

TFLSet* TBRFileRec::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

TEEListing* TBRFileRec::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

void TBRFileRec::Clone()
{
    LastClone = CloneThroughFileSet();
}

void TBRFileRec::BuildListing()
{
    using E = TBRElement;
    using R = TBRFileRec;
    namespace c = ubrcontrols;
    namespace t = ubrfilerec;
    uElementClass::BeginListing(ClassListing);
    TEEETitelActive::Add(Tr(t::srectitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &R::GetShowDenom,
                             &R::SetShowDenom);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::srecchqty), &R::GetChannelQty, &R::SetChannelQty);
    TEEEEingangUAuswahl::Add(&E::GetSource, &E::SetSource, &R::GetShowSource, &R::SetShowSource);
    for (int i = 2; i <= MaxChannels; ++i) {
        // All these rows share one getter and setter pair; the index set below tells which channel
        // a row stands for.
        TEEEEingang* row = TEEEEingang::Add(&R::GetChannelSource, &R::SetChannelSource);
        TEEEEingang::SetCaption(row, Tr(t::srecinputs) + QStringLiteral(" %1").arg(i));
        row->Indexed = true;
        row->Index = i;
        // Kept so that UpdateChannelRows can show or hide the row when the quantity changes.
        ChannelRows[static_cast<std::size_t>(i)] = row;
    }
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), Tr(c::sbrposx), Tr(c::sbrposy), &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEEDateiauswahl::Add(Tr(t::srecfilename), &R::GetFileName, &R::SetFileName);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::srecnummerier), Tr(t::srecaufzeich), &R::GetOrdinal, &R::SetOrdinal);
    TEEEAuswahlFeld::Add(Tr(t::sreczeitstemp), Tr(t::srecaufzeich), &R::GetTimestamp, &R::SetTimestamp);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::srecfiletype), Tr(t::sreccsv), &R::GetCsvFile, &R::SetCsvFile);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::sreconrun), Tr(t::srechide), &R::GetHideInRun, &R::SetHideInRun);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::srecdescr));
    TEEELinie::Add();
}

void TBRFileRec::BuildFLSet()
{
    using E = TBRElement;
    using R = TBRFileRec;
    TFLSet::Create(SectionKey, &R::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    // Placed before the source entries: both its getter and its setter run UpdateChannelRows,
    // which decides which of the entries "source2" to "source10" are active.
    TFLEInteger::Create("channelQty", &R::GetChannelQty, &R::SetChannelQty);
    TFLEString::Create("source", &E::GetSource, &E::SetSource);
    for (int i = 2; i <= MaxChannels; ++i) {
        auto& entry = TFLEString::Create("source" + std::to_string(i), &R::GetChannelSource, &R::SetChannelSource);
        entry.Tag = i;
        entry.Indexed = true;
        // Inactive at first, matching the default quantity of one channel.
        entry.Active = false;
    }
    TFLEBool::Create("showDenom", &R::GetShowDenom, &R::SetShowDenom);
    TFLEBool::Create("showSource", &R::GetShowSource, &R::SetShowSource);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEString::Create("file", &R::GetFileName, &R::SetFileName);
    TFLEBool::Create("ordinal", &R::GetOrdinal, &R::SetOrdinal);
    TFLEBool::Create("timestamp", &R::GetTimestamp, &R::SetTimestamp);
    TFLEBool::Create("csvfile", &R::GetCsvFile, &R::SetCsvFile);
    TFLEBool::Create("hideInRun", &R::GetHideInRun, &R::SetHideInRun);
}

// --- channels ---

void TBRFileRec::UpdateChannelFlags()
{
    // Channels above the quantity are only taken out of the calculation. They keep their Source,
    // so raising the quantity again brings the old formula back.
    for (int i = 2; i <= MaxChannels; ++i)
        Channels[static_cast<std::size_t>(i)]->Calculated = i <= FChannelQty;
    FRows.SetWidth(FChannelQty + 1);
}

void TBRFileRec::UpdateChannelRows()
{
    // The set and the listing belong to the class, not to one recorder, so their state is that of
    // the recorder which called last.
    TFLSet* set = ClassSet();
    for (int i = 2; i <= MaxChannels; ++i)
        uElementClass::SetEntryActive(set, "source" + std::to_string(i), i <= FChannelQty);
    // The listing may not have been built yet; the file entries above are updated all the same.
    if (TEEListing* listing = ClassListing.Get()) {
        for (int i = 2; i <= MaxChannels; ++i)
            uElementClass::ShowRow(ChannelRows[static_cast<std::size_t>(i)].data(), i <= FChannelQty);
        TEEListing::Arrange(listing);
    }
}

// Reading has a side effect on purpose: the shared rows and file entries are first fitted to this
// recorder, as another one may have left them set for its own quantity.
void TBRFileRec::GetChannelQty(int& value)
{
    value = FChannelQty;
    UpdateChannelRows();
}

void TBRFileRec::SetChannelQty(int& value)
{
    // Limits the caller's variable itself: 0 becomes 1 and 12 becomes 10.
    uConvert::LimitInt(value, 1, MaxChannels);
    // An unchanged quantity leaves the width of the row buffer alone.
    if (value == FChannelQty)
        return;
    FChannelQty = value;
    UpdateChannelFlags();
    UpdateChannelRows();
}

void TBRFileRec::GetChannelSource(std::string& value)
{
    // The channel number comes from the entry being processed, not from a parameter. Outside 1 to
    // 10 the value stays as the caller passed it.
    const int i = TFileLoad::EntryIndex;
    if (i >= 1 && i <= MaxChannels)
        Channels[static_cast<std::size_t>(i)]->GetSource(value);
}

void TBRFileRec::SetChannelSource(std::string& value)
{
    const int i = TFileLoad::EntryIndex;
    if (i < 1 || i > MaxChannels)
        return;
    // Stored as it stands, without the notifications of the source setter.
    Channels[static_cast<std::size_t>(i)]->Source = QString::fromStdString(uTextCaps::CapUtf8(value, 255));
}

// --- labels ---

void TBRFileRec::GetFileName(std::string& value)
{
    value = FFileName.toStdString();
}

void TBRFileRec::SetFileName(std::string& value)
{
    FFileName = QString::fromStdString(value);
    FileLabel->setText(FFileName);
    // A name too wide for the label is aligned right, so its end stays visible and the start of
    // the path is cut off. At the default width of 120 the limit is 117 pixels.
    const bool wide = uDrawHelpers::TextWidthOf(FFileName, FileLabel->font()) > width() - 3;
    FileLabel->setAlignment((wide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    NotifyChanged(this);
}

void TBRFileRec::GetShowDenom(bool& value)
{
    value = FShowDenom;
}

void TBRFileRec::SetShowDenom(bool& value)
{
    FShowDenom = value;
    UpdateLabels();
    NotifyChanged(this);
}

void TBRFileRec::GetShowSource(bool& value)
{
    value = FShowSource;
}

void TBRFileRec::SetShowSource(bool& value)
{
    FShowSource = value;
    UpdateLabels();
    NotifyChanged(this);
}

void TBRFileRec::UpdateLabels()
{
    // An empty text is not shown, nor its "=".
    NameLabel->setText(
        uElementClass::NameAndFormula(Denom, Source, FShowDenom && !Denom.isEmpty(), FShowSource && !Source.isEmpty()));
}

void TBRFileRec::SourceChanged()
{
    UpdateLabels();
}

void TBRFileRec::PanelResize(QObject*)
{
    if (!FileLabel)
        return; // the base constructor's first resize
    // Clamped at 0, as a panel narrower than 3 pixels would give a negative width.
    NameLabel->resize(std::max(width() - 3, 0), NameLabel->height());
    FileLabel->resize(std::max(width() - 3, 0), FileLabel->height());
}

// --- compile state ---

void TBRFileRec::RunPrepared()
{
    // A channel that did not compile stops the whole recording, whichever
    // tab prepared the run and whether the frames are shown or not.
    if (Disabled)
        return;
    // Starts from the recorder's own result, which is channel 1.
    bool ok = Compiled;
    for (int i = 2; i <= FChannelQty; ++i) {
        const TBRElement* channel = Channels[static_cast<std::size_t>(i)];
        ok = ok && (channel->Compiled || channel->Neutral);
    }
    // AddRow tests this flag, so one failed channel keeps all rows out. With three channels, a
    // neutral second and a failed third give false; if the third compiled as well, the own result
    // decides.
    Compiled = ok;
}

void TBRFileRec::ShowCompileState()
{
    if (Attached)
        return;
    // The frame counts as neutral only if the recorder and all channels in use are neutral; a
    // single channel with a formula is enough to show the compile result.
    bool neutral = Neutral;
    for (int i = 2; i <= FChannelQty; ++i)
        neutral = neutral && Channels[static_cast<std::size_t>(i)]->Neutral;
    if (Disabled || neutral)
        Frame.PenColor = 0xC0C0C0;
    else
        Frame.PenColor = Compiled ? 0x85C47D : 0x2222BD;
    update();
}

// --- rows (updating thread) ---

std::int64_t TBRFileRec::Tick() const
{
    // Start time and row times must come from this same clock, since only their difference is
    // recorded.
    return TVirtualTickcount64::Current().GetTickCount64();
}

void TBRFileRec::SetValue(double value)
{
    // The base class stores the value first, because AddRow reads channel 1 back through GetValue.
    TBRElement::SetValue(value);
    AddRow();
}

void TBRFileRec::SetText(const QString& text)
{
    TBRElement::SetText(text);
    AddRow();
}

void TBRFileRec::AddRow()
{
    if (!Compiled)
        return;
    // Must live until the end of the function: its scope encloses the puts that make up one row.
    const TKombiArrayExtendBuffer::TRowPut row(FRows);
    // Milliseconds since the start, kept as a double like the other numbers; whole values of this
    // size are held exactly.
    FRows.PutNumber(static_cast<double>(Tick() - FStartTick.load()), 0);
    for (int i = 1; i <= FChannelQty; ++i) {
        const TBRElement& channel = *Channels[static_cast<std::size_t>(i)];
        // A neutral channel still fills its column with an empty text, so the later channels keep
        // their places in the line.
        if (channel.Neutral)
            FRows.PutText({}, i);
        else if (channel.Numeric.load(std::memory_order_relaxed))
            FRows.PutNumber(channel.GetValue(), i);
        else
            FRows.PutText(channel.GetText().toStdString(), i);
    }
}

// --- the file (GUI thread) ---

std::string TBRFileRec::SecondsText(std::int64_t ms)
{
    // Hundredths rounded half up on the decimal value, in whole numbers.
    const bool negative = ms < 0;
    // Works on the magnitude, so negative times round like positive ones: 1049 ms gives (1049 + 5)
    // / 10 = 105.
    const std::int64_t hundredths = ((negative ? -ms : ms) + 5) / 10;
    std::string fraction = std::to_string(hundredths % 100);
    // The remainder loses its leading zero: 105 leaves "5", which must become "05" to give "1.05"
    // and not "1.5".
    if (fraction.size() < 2)
        fraction.insert(0, 1, '0');
    // The sign is dropped when nothing is left after rounding: -4 ms gives "0.00", -5 ms gives
    // "-0.01".
    return (negative && hundredths != 0 ? "-" : "") + std::to_string(hundredths / 100) + "." + fraction;
}

std::string TBRFileRec::ResolvedFileName() const
{
    // Without a name the default is used; ProjectPath is put in front as it stands, with no
    // separator added.
    if (FFileName.isEmpty())
        return TFileLoad::ProjectPath + "record.dat";
    return uFileNames::MakeAbsolutePath(FFileName.toStdString());
}

bool TBRFileRec::Write(const QByteArray& lines)
{
    FFile.Add(std::string_view(lines.constData(), static_cast<std::size_t>(lines.size())));
    return FFile.Flush();
}

void TBRFileRec::StreamStart()
{
    uDebugLog::DebugLn("Filerec:StreamStart");
    // The new time first, then the emptying: a row put meanwhile carries it.
    const std::int64_t tick = Tick();
    // When appending, the start is moved back by the time already recorded, so the pause does not
    // count. Stopped after 5000 ms and started again at tick 90000, the start becomes 85000, and a
    // row at 90100 gets 5100.
    FStartTick.store(FFileCreated ? tick - FElapsedAtStop : tick);
    // Rows gathered before this start do not belong to the recording and are dropped.
    FRows.Clear();
    const std::string name = ResolvedFileName();
    uDebugLog::DebugLn("Filename:", name);
    // True for the first start and for the first one after ResetValue.
    const bool creating = !FFileCreated;
    // A file deleted since the last stop fails the append until a reset.
    const TRecordFile::TOpen how = creating ? TRecordFile::TOpen::Create : TRecordFile::TOpen::AppendExisting;
    // On failure FFileCreated keeps its state, so the next start tries the same kind of open
    // again.
    if (!FFile.Open(QString::fromStdString(name), how)) {
        uDebugLog::DebugLn("File open error");
        return;
    }
    QByteArray head;
    // Spreadsheet programs look for this separator hint in the first line, so it goes only into a
    // new file and ahead of the start line.
    if (creating && FCsvFile)
        head += "sep=;\n";
    head += uFileNames::RecordStartLine();
    if (!Write(head))
        return;
    // Done only after the head was written, so a failed start creates the file anew next time.
    // When appending, line numbers and time run on.
    if (creating) {
        FFileCreated = true;
        FLineCounter = 0;
        FElapsedAtStop = 0;
    }
    uDebugLog::DebugLn("File opened");
}

void TBRFileRec::UpdateDisplay()
{
    // The open test comes first: with the file closed the buffer is not swapped and its rows are
    // not consumed.
    if (!FFile.IsOpen() || !FRows.Swap())
        return;
    const char separator = FCsvFile ? ';' : ' ';
    QByteArray lines;
    while (FRows.NextRead()) {
        // Counts rows even while numbering is off, so switching it on later continues with the
        // true row number.
        ++FLineCounter;
        std::string line;
        if (FOrdinal)
            line += std::to_string(FLineCounter) + separator;
        if (FTimestamp)
            line += SecondsText(std::llround(FRows.GetNumber(0))) + separator;
        // With numbering, time stamp and csv on, row 3 at 1235 ms with the texts "on" and "ok"
        // becomes "3;1.24;on;ok"; a neutral first channel gives "3;1.24;;ok".
        for (int i = 1; i <= FChannelQty; ++i) {
            if (FRows.IsNumber(i))
                line += uConvert::RealToGeneralText(FRows.GetNumber(i));
            else
                line += FRows.GetText(i);
            // Only between channels, so no line ends in an empty extra column.
            if (i < FChannelQty)
                line += separator;
        }
        line += '\n';
        lines.append(line.data(), static_cast<qsizetype>(line.size()));
    }
    Write(lines);
}

void TBRFileRec::CloseFile()
{
    FFile.Close();
}

void TBRFileRec::StreamStop()
{
    uDebugLog::DebugLn("Filerec:StreamStop");
    // Has to run before CloseFile, as it does nothing on a closed file and the last rows would be
    // missing.
    UpdateDisplay();
    // Covers the earlier runs too, because the start was moved back: start 85000 and stop at 92000
    // give 7000, of which 5000 came from the first run.
    FElapsedAtStop = Tick() - FStartTick.load();
    CloseFile();
    uDebugLog::DebugLn("File closed");
}

// A file that is open stays open and goes on receiving rows. The line counter and the elapsed time
// are cleared by StreamStart once the new file has its head.
void TBRFileRec::ResetValue()
{
    // The next start writes the file anew; the value is left alone.
    FFileCreated = false;
}
