#include "foundation/uFileLoad.h"

#include "foundation/uBenchMarks.h"
#include "foundation/uByteOrderMark.h"
#include "foundation/uCloseRequest.h"
#include "foundation/uConvert.h"
#include "foundation/uFileReplace.h"
#include "foundation/uRegularFile.h"
#include "foundation/uSettings.h"
#include "foundation/uStrSearch.h"
#include "foundation/uTextCaps.h"
#include "foundation/uTextDecode.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

using uDrawHelpers::TBRFont;

namespace {

// Keys and set names are short strings of at most 16 characters.
constexpr std::size_t MaxNameLength = 16;
// Every set name begins with "BR": a line beginning with this letter ends a
// section and is a header candidate.
constexpr char SectionPrefix = 'B';

// No line of a real file comes near this: the longest text entry takes a
// few kilobytes. A longer line keeps its start and its last TailBytes (so a
// quoted value keeps its closing quote and a font its size and colour); the
// middle is read past in pieces, never held.
constexpr qint64 MaxLineBytes = 64 * 1024;
constexpr std::size_t TailBytes = 256;
// A line far longer than any entry can hold cannot come from a project or a
// settings file: only a broken file (a huge sparse one, say) has it, and
// reading it to its end would hold the program for as long as it is long.
// The reading ends there as at a read error.
constexpr qint64 MaxBrokenLineBytes = 1024 * 1024;
// The most bytes of one line that the reader reads before it gives up: its
// first MaxLineBytes, then pieces of that size until it holds more than
// MaxBrokenLineBytes.
static_assert(MaxBrokenLineBytes % MaxLineBytes == 0);
constexpr qint64 MostLineBytesRead = MaxBrokenLineBytes + MaxLineBytes;

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string CutName(std::string_view name)
{
    return std::string(name.substr(0, MaxNameLength));
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// True when key and a blank begin the line.
bool KeyBegins(std::string_view line, std::string_view key)
{
    return line.size() > key.size() && line.starts_with(key) && line[key.size()] == ' ';
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The form of the file's text from its read position on (see uTextDecode).
// The scan reads no further than the line reader ever will: within a line
// too long to be an entry the reader gives up, so the bytes beyond it
// decide nothing, and a huge broken file costs no more than before. A read
// error ends the scan with what it found so far (the line reader then shows
// the error), and so does a close request, which the reader obeys at its
// first line.
uTextDecode::TTextForm TextForm(QIODevice& file)
{
    std::vector<char> buffer(static_cast<std::size_t>(MaxLineBytes));
    uTextDecode::TUtf8Check check;
    qint64 lineBytes = 0; // of the line that the last piece ended in
    while (!uCloseRequest::Requested()) {
        const qint64 n = file.read(buffer.data(), MaxLineBytes);
        if (n <= 0) {
            return check.Form(n == 0 && file.atEnd());
        }
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        const std::size_t firstEnd = piece.find('\n');
        const qint64 open = firstEnd == std::string_view::npos ? n : static_cast<qint64>(firstEnd);
        if (lineBytes + open >= MostLineBytesRead) {
            check.Feed(piece.substr(0, static_cast<std::size_t>(MostLineBytesRead - lineBytes)));
            return check.Form(false);
        }
        check.Feed(piece);
        lineBytes = firstEnd == std::string_view::npos ? lineBytes + n
                                                       : static_cast<qint64>(piece.size() - piece.rfind('\n') - 1);
    }
    return check.Form(false);
}

// Leaves the engine's per-load state behind on every exit path.
class TLoadScope {
public:
    explicit TLoadScope(TSectionFile& file) : file_(file) { TFileLoad::Loading = true; }
    ~TLoadScope()
    {
        TFileLoad::Loading = false;
        file_.CloseFile();
    }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

private:
    TSectionFile& file_;
};

// Discards an unfinished write when a save leaves early.
class TWriteScope {
public:
    explicit TWriteScope(TSectionFile& file) : file_(file) {}
    ~TWriteScope()
    {
        if (!closed_) {
            file_.Discard();
        }
    }
    bool Close()
    {
        closed_ = true;
        return file_.CloseFile();
    }
    TWriteScope(const TWriteScope&) = delete;
    TWriteScope& operator=(const TWriteScope&) = delete;

private:
    TSectionFile& file_;
    bool closed_ = false;
};

} // namespace

// ---------------------------------------------------------------- TSectionFile

TSectionFile::TSectionFile() = default;

TSectionFile::~TSectionFile()
{
    Discard();
}

TFLSet& TSectionFile::AddSet(std::unique_ptr<TFLSet> set)
{
    TFLSet& ref = *set;
    sets_.push_back(std::move(set));
    TFileLoad::CurrentSet = &ref;
    return ref;
}

void TSectionFile::ClearSets()
{
    for (const auto& set : sets_) {
        if (TFileLoad::CurrentSet == set.get()) {
            TFileLoad::CurrentSet = nullptr;
        }
    }
    sets_.clear();
}

bool TSectionFile::OpenWrite(std::string_view fileName)
{
    CloseFile();
    writeError_.clear();
    // A FIFO or device in the file's place is never written to: writing in
    // place (the fallback below) would wait for a reader for good.
    if (uRegularFile::IsSpecial(FromUtf8(fileName))) {
        return false;
    }
    if (TrimRight(fileName).empty()) {
        return false;
    }
    // A directory that cannot hold the temporary file: the target is
    // written in place rather than not at all.
    auto file = std::make_unique<TFileReplace>(FromUtf8(fileName));
    if (!file->IsOpen()) {
        return false;
    }
    out_ = std::move(file);
    writeOk_ = true;
    linesWritten_ = 0;
    return true;
}

bool TSectionFile::OpenRead(std::string_view fileName)
{
    CloseFile();
    readFailed_ = false;
    stopped_ = false;
    linesRead_ = 0;
    if (TrimRight(fileName).empty()) {
        return false;
    }
    auto file = std::make_unique<QFile>();
    if (!uRegularFile::OpenRead(*file, FromUtf8(fileName))) {
        return false;
    }
    const QFile* const plain = file.get();
    in_ = uByteOrderMark::Utf8Reader(std::move(file));
    // A file that is UTF-8 throughout reads as UTF-8 to its last pair; in any
    // other its lines may mix UTF-8 and Windows-1252 (see uTextDecode). A
    // UTF-16 file is UTF-8 once its reader turned it so.
    form_ = uTextDecode::TTextForm::Utf8;
    if (in_.get() == plain && !in_->isSequential()) {
        const qint64 start = in_->pos();
        form_ = TextForm(*in_);
        if (!in_->seek(start)) {
            in_.reset();
            return false;
        }
    }
    return true;
}

bool TSectionFile::CloseFile()
{
    pushed_.reset();
    in_.reset();
    if (!out_) {
        return true;
    }
    const auto out = std::move(out_);
    const bool ok = writeOk_ && out->Commit();
    writeOk_ = false;
    if (!ok && writeError_.empty()) {
        writeError_ = out->Error();
    }
    return ok;
}

void TSectionFile::Discard()
{
    if (out_) {
        out_->Cancel();
        writeOk_ = false;
    }
    CloseFile();
}

void TSectionFile::WriteLine(std::string_view text)
{
    if (!out_ || !writeOk_) {
        return;
    }
    if (FailWritesAfter >= 0 && linesWritten_ >= FailWritesAfter) {
        writeOk_ = false;
        writeError_ = qt_error_string(ENOSPC).toStdString();
        return;
    }
    std::string line(TrimRight(text));
    line += '\n';
    writeOk_ = out_->Write(line);
    ++linesWritten_;
}

bool TSectionFile::ReadLine(std::string& line)
{
    // Every reader of a section's lines comes here: a section of endless
    // entry or empty lines is read no longer than a close request allows.
    if (uCloseRequest::Requested()) {
        stopped_ = true;
        return false;
    }
    if (pushed_) {
        line = std::move(*pushed_);
        pushed_.reset();
        return true;
    }
    if (!in_ || in_->atEnd()) {
        return false;
    }
    const bool failNow = FailReadsAfter >= 0 && linesRead_ >= FailReadsAfter;
    // One buffer for every line: a bounded read, and no allocation for it.
    buffer_.resize(static_cast<std::size_t>(MaxLineBytes) + 1);
    const qint64 n = failNow ? -1 : in_->readLine(buffer_.data(), static_cast<qint64>(buffer_.size()));
    ++linesRead_;
    if (n <= 0) {
        // Not at the end, yet nothing came: a read error. Stop here rather
        // than ask again forever.
        readFailed_ = true;
        return false;
    }
    line.assign(buffer_.data(), static_cast<std::size_t>(n));
    if (!line.ends_with('\n') && !in_->atEnd() && !AppendTail(line)) {
        readFailed_ = true;
        return false;
    }
    if (line.ends_with('\n')) {
        line.pop_back();
    }
    // Also the last line of a file with CR LF line ends that lacks its LF.
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    // A file of an older editor may hold Windows-1252 or Latin-1 letters:
    // they are taken as such here, so that no text of the file loses them,
    // and the file's UTF-8 letters beside them stay UTF-8.
    uTextDecode::DecodeLine(line, form_);
    return true;
}

bool TSectionFile::AppendTail(std::string& line)
{
    std::string tail;
    auto length = static_cast<qint64>(line.size());
    while (!in_->atEnd()) {
        if (length > MaxBrokenLineBytes) {
            return false;
        }
        const qint64 n = in_->readLine(buffer_.data(), static_cast<qint64>(buffer_.size()));
        if (n <= 0) {
            break; // a read error mid-line: the line ends here
        }
        length += n;
        tail.append(buffer_.data(), static_cast<std::size_t>(n));
        const bool ended = tail.ends_with('\n');
        const std::size_t keep = TailBytes + (ended ? 1 : 0);
        if (tail.size() > keep) {
            tail.erase(0, tail.size() - keep);
        }
        if (ended) {
            break;
        }
    }
    line += tail;
    return true;
}

void TSectionFile::PushBack(std::string line)
{
    pushed_ = std::move(line);
}

TFLSet* TSectionFile::FindSet(std::string_view line) const
{
    for (const auto& set : sets_) {
        const std::string_view name = TrimRight(set->Name());
        if (!name.empty() && line.starts_with(name)) {
            return set.get();
        }
    }
    return nullptr;
}

void TSectionFile::LoadSections(const std::function<bool()>& step)
{
    stopped_ = false;
    heldText_ = false;
    sectionFound_ = false;
    int sections = 0;
    std::string line;
    while (ReadLine(line)) {
        if (TrimRight(line).empty()) {
            continue;
        }
        heldText_ = true;
        if (line.front() != SectionPrefix) {
            continue;
        }
        if (TFLSet* set = FindSet(line)) {
            sectionFound_ = true;
            set->LoadSet();
        }
        if (step && ++sections % StepSections == 0 && !step()) {
            stopped_ = true;
            return;
        }
    }
}

// ---------------------------------------------------------------- TFileLoad

TSectionFile& TFileLoad::Project()
{
    static TSectionFile project;
    return project;
}

void TFileLoad::Init()
{
    Project().Discard();
    Project().ClearSets();
    TProjectGeneralSettings::FLSet = nullptr;
    CurrentSet = nullptr;
    CurrentObject = SourceObject = TargetObject = nullptr;
    EntryIndex = 0;
    Loading = false;
}

void TFileLoad::ShowBusy(bool on)
{
    if (BusyHook) {
        BusyHook(on);
    }
}

void TFileLoad::SaveItem(const TFLSaveItem& item)
{
    if (item.Set == nullptr) {
        return;
    }
    CurrentObject = item.Object;
    item.Set->SaveSet();
}

bool TFileLoad::SaveProject()
{
    TSectionFile& file = Project();
    if (!file.OpenWrite(FileName)) {
        return false;
    }
    TWriteScope scope(file);
    if (TProjectGeneralSettings::FLSet != nullptr) {
        SaveItem({TProjectGeneralSettings::FLSet, TProjectGeneralSettings::GetInstance(), false});
    }
    if (PortWalk) {
        for (const TFLSaveItem& port : PortWalk()) {
            SaveItem(port);
        }
    }
    if (SheetWalk) {
        for (const TFLSheetItem& sheet : SheetWalk()) {
            SaveItem(sheet.Sheet);
            for (const TFLSaveItem& element : sheet.Elements) {
                if (element.Attached) {
                    continue;
                }
                if (element.Set == nullptr) {
                    if (MessageHook) {
                        MessageHook("BRFileLoadSet not assigned in Unit uInit!");
                    }
                    continue;
                }
                SaveItem(element);
            }
        }
    }
    return scope.Close();
}

bool TFileLoad::LoadProject()
{
    if (CloseEditorHook) {
        CloseEditorHook();
    }
    TSectionFile& file = Project();
    if (!file.OpenRead(FileName)) {
        return false;
    }
    if (BeforeLoadHook) {
        BeforeLoadHook();
    }
    {
        TLoadScope scope(file);
        file.LoadSections(LoadStepHook);
    }
    // The file is read: what the end of a load costs is measured from here.
    uBenchMarks::Mark("TFileLoad.LoadSections");
    if (AfterLoadHook) {
        AfterLoadHook();
    }
    // Text without a section of the project is something else kept under
    // the project's name: a save must not take it for the project's file.
    return file.ReadWhole() && !file.TextWithoutSection();
}

// ---------------------------------------------------------------- TFLSet

TFLSet& TFLSet::Create(std::string_view name, TFLElemConstructor constructor)
{
    TSectionFile& file = TFileLoad::Project();
    return file.AddSet(std::make_unique<TFLSet>(file, name, std::move(constructor)));
}

TFLSet::TFLSet(TSectionFile& file, std::string_view name, TFLElemConstructor constructor)
    : ElemConstructor(std::move(constructor)), file_(file), name_(CutName(name))
{
}

TFLSet::~TFLSet() = default;

TFLEintrag& TFLSet::AddEntry(std::unique_ptr<TFLEintrag> entry)
{
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

void TFLSet::SaveSet()
{
    file_.WriteLine(name_);
    for (const auto& entry : entries_) {
        const std::string value = entry->ValueToText();
        if (entry->Active) {
            file_.WriteLine(entry->Key() + ' ' + value);
        }
    }
}

void TFLSet::LoadSet()
{
    TFileLoad::CurrentObject = ElemConstructor ? ElemConstructor() : TFLObjectRef();
    int nextIndex = 0;
    std::string line;
    while (file_.ReadLine(line)) {
        if (line.empty()) {
            continue;
        }
        if (line.front() == SectionPrefix) {
            file_.PushBack(std::move(line));
            return;
        }
        LoadLine(line, nextIndex);
    }
}

void TFLSet::LoadLine(std::string_view line, int& nextIndex)
{
    const auto count = static_cast<int>(entries_.size());
    if (nextIndex >= 0 && nextIndex < count) {
        TFLEintrag& expected = *entries_[static_cast<std::size_t>(nextIndex)];
        if (KeyBegins(line, expected.Key())) {
            expected.Load(line);
            ++nextIndex;
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        TFLEintrag& entry = *entries_[static_cast<std::size_t>(i)];
        if (KeyBegins(line, entry.Key())) {
            entry.Load(line);
            nextIndex = i + 1;
            return;
        }
    }
}

void TFLSet::ValueCopy(TFLObjectRef target, TFLObjectRef source)
{
    TFileLoad::SourceObject = source;
    TFileLoad::TargetObject = target;
    struct TCopying {
        TCopying() { TFileLoad::Copying = true; }
        ~TCopying() { TFileLoad::Copying = false; }
    } copying;
    for (const auto& entry : entries_) {
        entry->ValueCopy();
    }
}

// ---------------------------------------------------------------- TFLEintrag

TFLEintrag::TFLEintrag(std::string_view key) : key_(CutName(key))
{
}

std::string_view TFLEintrag::ValueText(std::string_view line) const
{
    return line.size() > key_.size() ? line.substr(key_.size() + 1) : std::string_view();
}

void TFLEintrag::AppendToCurrentSet(std::unique_ptr<TFLEintrag> entry)
{
    if (TFileLoad::CurrentSet == nullptr) {
        throw std::logic_error("section entry created before its set");
    }
    TFileLoad::CurrentSet->AddEntry(std::move(entry));
}

// ---------------------------------------------------------------- typed entries

std::string TFLEInteger::Format(int value) const
{
    return std::to_string(value);
}

bool TFLEInteger::Parse(std::string_view text, int& value) const
{
    bool ok = false;
    value = uConvert::TextToInt(text, ok);
    return ok;
}

std::string TFLEReal::Format(double value) const
{
    return uConvert::RealToFileText(value);
}

bool TFLEReal::Parse(std::string_view text, double& value) const
{
    bool ok = false;
    value = uConvert::TextToReal(text, ok);
    return ok;
}

std::string TFLEBool::Format(bool value) const
{
    return uConvert::BoolToText(value);
}

bool TFLEBool::Parse(std::string_view text, bool& value) const
{
    bool ok = false;
    value = uConvert::TextToBool(text, ok);
    return ok;
}

std::string TFLEColor::Format(TColor value) const
{
    return uConvert::ColorToText(value);
}

bool TFLEColor::Parse(std::string_view text, TColor& value) const
{
    bool ok = false;
    value = uConvert::TryTextToInt(text, ok);
    return ok;
}

namespace {

// A text as a file line keeps it: a line break would split the line, so the
// breaks become blanks, and the line's trailing blanks and control
// characters are not written. A double quote inside stays; the reader takes
// everything between the first and the last quote.
std::string StoredText(std::string_view value)
{
    std::string text(TrimRight(value));
    std::ranges::replace_if(
        text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

} // namespace

std::string TFLEString::Format(const std::string& value) const
{
    return '"' + StoredText(value) + '"';
}

bool TFLEString::Parse(std::string_view text, std::string& value) const
{
    if (text.empty() || text.front() != '"' || text.back() != '"') {
        return false;
    }
    // Read as it will be written again, so that what a load sets (and what
    // the setters derive from it) is what the next save writes.
    value = text.size() >= 2 ? StoredText(uTextCaps::CapLength(text.substr(1, text.size() - 2))) : std::string();
    return true;
}

namespace {

struct TStyleWord {
    std::string_view Word;
    bool TBRFont::*Flag;
};

// The fixed write order of the style words.
constexpr TStyleWord StyleWords[] = {
    {"bold", &TBRFont::Bold},
    {"italic", &TBRFont::Italic},
    {"strikeout", &TBRFont::StrikeOut},
    {"underline", &TBRFont::Underline},
};

// The text after marker up to the next blank (or the end when toEnd); empty
// when the marker is missing or, without toEnd, no blank follows.
std::optional<std::string_view> FontPart(std::string_view text, std::string_view marker, bool toEnd)
{
    const int at = uStrSearch::FindStr(text, marker);
    if (at == 0) {
        return std::nullopt;
    }
    const auto from = static_cast<std::size_t>(at - 1) + marker.size();
    const std::size_t blank = text.find(' ', from);
    if (blank == std::string_view::npos) {
        return toEnd ? text.substr(from) : std::string_view();
    }
    return text.substr(from, blank - from);
}

} // namespace

std::string TFLEFont::Format(const TBRFont& value) const
{
    std::string text = "name=\"" + value.Name + "\" size=" + std::to_string(value.Size) +
                       " color=" + uConvert::ColorToText(value.Color);
    std::string styles;
    for (const TStyleWord& style : StyleWords) {
        if (value.*style.Flag) {
            styles += (styles.empty() ? "" : ",") + std::string(style.Word);
        }
    }
    if (!styles.empty()) {
        text += " style=" + styles;
    }
    return text;
}

bool TFLEFont::Parse(std::string_view text, TBRFont& value) const
{
    value = TBRFont();
    // The markers are looked for after the name, so that a name holding
    // "size=" or a quote keeps the real size.
    std::string_view rest = text;
    if (const int at = uStrSearch::FindStr(text, "name=\""); at != 0) {
        const auto from = static_cast<std::size_t>(at - 1) + 6;
        // The written form ends the name at the last quote before " size=";
        // a shorter hand-written value ends it at the next quote.
        std::size_t close = text.rfind("\" size=");
        if (close == std::string_view::npos || close < from)
            close = text.find('"', from);
        if (close != std::string_view::npos) {
            if (close > from)
                value.Name = uTextCaps::CapLength(text.substr(from, close - from));
            rest = text.substr(close + 1);
        }
    }
    bool ok = false;
    if (const auto size = FontPart(rest, "size=", false)) {
        const int points = uConvert::TextToInt(*size, ok);
        if (ok) {
            value.Size = points;
        }
    }
    if (const auto color = FontPart(rest, "color=", true)) {
        const int rgb = uConvert::TryTextToInt(*color, ok);
        if (ok) {
            value.Color = rgb;
        }
    }
    if (const auto styles = FontPart(rest, "style=", true)) {
        for (const TStyleWord& style : StyleWords) {
            if (styles->find(style.Word) != std::string_view::npos) {
                value.*style.Flag = true;
            }
        }
    }
    return true;
}

std::string TFLEEnum::Format(int value) const
{
    if (value < 0 || value >= static_cast<int>(Names.size())) {
        return {};
    }
    return Names[static_cast<std::size_t>(value)];
}

bool TFLEEnum::Parse(std::string_view text, int& value) const
{
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (EqualsNoCase(Names[i], text)) {
            value = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- TFLEIntXY

TFLEIntXY& TFLEIntXY::Create(std::string_view key, TIntMethod getX, TIntMethod setX, TIntMethod getY, TIntMethod setY)
{
    TFLEIntXY& entry = Append(std::make_unique<TFLEIntXY>(key));
    entry.GetX = std::move(getX);
    entry.SetX = std::move(setX);
    entry.GetY = std::move(getY);
    entry.SetY = std::move(setY);
    return entry;
}

std::string TFLEIntXY::ValueToText() const
{
    int x = 0;
    int y = 0;
    Call(GetX, TFileLoad::CurrentObject, x);
    Call(GetY, TFileLoad::CurrentObject, y);
    return "x=" + std::to_string(x) + " y=" + std::to_string(y);
}

namespace {

// An optional "-" and the decimal digits that follow, from index from.
std::string_view SignedDigits(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    if (end < text.size() && text[end] == '-') {
        ++end;
    }
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
        ++end;
    }
    return from < text.size() ? text.substr(from, end - from) : std::string_view();
}

} // namespace

bool TFLEIntXY::ParseXY(std::string_view text, int& x, int& y)
{
    // The written form is "x=" number " y=" number; the "=" and the blank are
    // not examined.
    if (text.empty() || text[0] != 'x') {
        return false;
    }
    const std::string_view first = SignedDigits(text, 2);
    const std::size_t yAt = 2 + first.size() + 1;
    if (yAt >= text.size() || text[yAt] != 'y') {
        return false;
    }
    const std::string_view second = SignedDigits(text, yAt + 2);
    bool okX = false;
    bool okY = false;
    x = uConvert::TextToInt(first, okX);
    y = uConvert::TextToInt(second, okY);
    return okX && okY;
}

void TFLEIntXY::Load(std::string_view line)
{
    int x = 0;
    int y = 0;
    if (ParseXY(ValueText(line), x, y)) {
        Call(SetX, TFileLoad::CurrentObject, x);
        Call(SetY, TFileLoad::CurrentObject, y);
    }
}

void TFLEIntXY::ValueCopy()
{
    int x = 0;
    int y = 0;
    Call(GetX, TFileLoad::SourceObject, x);
    Call(SetX, TFileLoad::TargetObject, x);
    Call(GetY, TFileLoad::SourceObject, y);
    Call(SetY, TFileLoad::TargetObject, y);
}
