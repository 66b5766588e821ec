/*
 * Checks a table that turns an argument into a value, either from the row below or along the line
 * between two rows, and the element that loads such a table from a file and offers it to formulas
 * by name. The first tests work on TLutTable alone: lookup, row index, order check and reading.
 * The later ones write files into a temporary project directory. There the element keeps two sets
 * of rows: the viewer's, reread whenever the caption is asked for, and the prepared ones that
 * formulas use until the next PrepareRun.
 */
#include "support/element_fixture.h"
#include "support/marked_files.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "elements/senders/uBRLUT.h"
#include "foundation/uFileNames.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include <sys/stat.h>

namespace {

// Not-a-number compares unequal even to itself, so such answers are checked with std::isnan.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Builds a table in memory instead of reading one. The index is derived from X, so it is built
// last and would have to be rebuilt if X changed.
TLutTable Table(std::vector<double> x, std::vector<double> y)
{
    TLutTable table;
    table.X = std::move(x);
    table.Y = std::move(y);
    table.BuildFastIndex();
    return table;
}

TEST(LutTable, AnswersTheRowBelowOrTheLineBetweenAndNeverExtrapolates)
{
    const TLutTable even = Table({0, 10, 20}, {0, 100, 400});
    const TLutTable uneven = Table({0, 60, 70, 80, 100}, {1, 2, 3, 4, 5});
    const TLutTable halves = Table({0, 0.5, 1}, {10, 20, 30});
    // With a single row there is no line to follow, so every argument gets that row's value.
    const TLutTable single = Table({7}, {3});
    const TLutTable negative = Table({-2, 0, 5}, {4, 0, 10});
    // A span beyond the double range: the bucket width is infinite.
    const TLutTable extreme = Table({-1e308, 1e308}, {1, 2});
    // Here each step of 1.7e308 fits a double, but the whole span of 3.4e308 does not.
    const TLutTable extremeThree = Table({-1.7e308, 0, 1.7e308}, {1, 2, 3});
    struct Row {
        const TLutTable* table;
        double x;
        bool interpolate;
        double y;
    };
    // Interpolating in the even table at 15 gives 100 + 300 * 5 / 10 = 250. Arguments outside the
    // table get the first or last value. The case 10 - 1e-9 gets 100 without interpolation because
    // a row also matches when the argument is less than 1e-8 below its X. In the extreme table
    // 9e307 lies 0.95 of the way along, hence 1.95, although its distance from the first X already
    // exceeds the double range.
    const Row rows[] = {
        {&even, 5, true, 50},           {&even, 15, true, 250},
        {&even, 10, true, 100},         {&even, -3, true, 0},
        {&even, 25, true, 400},         {&even, 5, false, 0},
        {&even, 19.99, false, 100},     {&even, 20, false, 400},
        {&even, 10 - 1e-9, false, 100}, {&even, -Inf, true, 0},
        {&even, Inf, true, 400},        {&even, Inf, false, 400},
        {&uneven, 55, false, 1},        {&uneven, 65, false, 2},
        {&uneven, 99.9, false, 4},      {&uneven, 90, true, 4.5},
        {&uneven, 100, true, 5},        {&halves, 0.6, false, 20},
        {&single, -5, false, 3},        {&single, 7, true, 3},
        {&single, 1e9, true, 3},        {&extreme, 9e307, false, 1},
        {&extreme, 9e307, true, 1.95},  {&extreme, -1e308, true, 1},
        {&extreme, 1e308, false, 2},    {&extreme, 0, true, 1.5},
        {&extreme, 1e-300, false, 1},   {&extreme, -Inf, true, 1},
        {&extreme, Inf, true, 2},       {&extremeThree, 1, false, 2},
        {&extremeThree, -1, false, 1},  {&extremeThree, 1.7e308, true, 3},
    };
    // The macro allows a few units in the last place, so results of interpolation need not match
    // bit for bit.
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(r.table->Evaluate(r.x, r.interpolate), r.y) << r.x << " " << r.interpolate;
    // Not a number has no row: it answers not-a-number and reads no row.
    EXPECT_TRUE(std::isnan(even.Evaluate(Nan, false)));
    EXPECT_TRUE(std::isnan(uneven.Evaluate(Nan, true)));
    EXPECT_TRUE(std::isnan(TLutTable().Evaluate(1, true))) << "an unprepared table";
}

// The bucket index must find the same row as a plain search, however
// unevenly the rows are spread over the buckets.
TEST(LutTable, FastIndexFindsTheRowAPlainSearchFinds)
{
    // The steps range from 0.001 to 749, so buckets of equal width hold several rows in some
    // places and none in others.
    const std::vector<double> x{-4, -3.999, 0, 0.1, 0.15, 3, 3.5, 9, 9.999999, 10, 250, 251, 1000};
    const TLutTable table = Table(x, std::vector<double>(x.size(), 0));
    // Runs from below the first X to beyond the last. The step is a sixteenth, which a double
    // holds exactly, so no rounding error builds up in the argument.
    for (double arg = -5; arg <= 1005; arg += 0.0625) {
        int plain = 0;
        // Moves up while the next row starts at or below the argument, with a margin of 1e-8. For
        // 0.125 it passes -3.999, 0 and 0.1 and stops before 0.15, at row 3.
        while (plain + 1 < static_cast<int>(x.size()) && x[static_cast<std::size_t>(plain) + 1] <= arg + 1e-8)
            ++plain;
        ASSERT_EQ(table.FastIndex(arg), plain) << arg;
    }
    // An argument equal to a row's X must find that very row, not the one before it.
    for (double arg : {0.0, 0.1, 9.999999, 250.0, 1000.0})
        EXPECT_EQ(table.X[static_cast<std::size_t>(table.FastIndex(arg))], arg);
}

// The same over random tables, at every X, just off every X and at random
// arguments; the interpolated value lies on the line between the row
// found and the next.
TEST(LutTable, RandomTablesAgreeWithAPlainSearch)
{
    // The fixed seed repeats the same tables on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    for (const bool even : {true, false}) {
        std::vector<double> x;
        std::vector<double> y;
        double next = std::uniform_int_distribution<int>(-1000, 1000)(random);
        for (int i = 0; i < 500; ++i) {
            x.push_back(next);
            y.push_back(std::uniform_real_distribution<double>(-50, 50)(random));
            // Steps are at least 1, so X rises strictly and the margin of 1e-8 can never reach
            // across two rows.
            next += even ? 3 : std::uniform_int_distribution<int>(1, 2000)(random);
        }
        const TLutTable table = Table(x, y);
        std::vector<double> args;
        // The first three offsets stay within the margin and must find the row itself; -2e-8 falls
        // outside it and must find the row before, except at the first row, which has none.
        for (const double xi : x)
            for (const double d : {0.0, 5e-9, -5e-9, -2e-8})
                args.push_back(xi + d);
        // Reaches 10 beyond both ends, so the clamped answers are covered too.
        for (int i = 0; i < 2000; ++i)
            args.push_back(std::uniform_real_distribution<double>(x.front() - 10, x.back() + 10)(random));
        const int n = static_cast<int>(x.size());
        for (const double arg : args) {
            int plain = 0;
            while (plain + 1 < n && x[static_cast<std::size_t>(plain) + 1] - 1e-8 <= arg)
                ++plain;
            ASSERT_EQ(table.FastIndex(arg), plain) << arg << " " << even;
            const auto i = static_cast<std::size_t>(plain);
            // An argument on the row, or below the first one, gets the row's own Y, and so does
            // anything found at the last row. That second test also keeps y[i + 1] and x[i + 1]
            // from being read past the end.
            const double expected = arg <= x[i] + 1e-8 || plain == n - 1
                                        ? y[i]
                                        : ((y[i + 1] - y[i]) * (arg - x[i])) / (x[i + 1] - x[i]) + y[i];
            // Compared exactly, so the table has to multiply before it divides, as the expression
            // above does; another order could differ in the last bit.
            ASSERT_EQ(table.Evaluate(arg, true), expected) << arg << " " << even;
        }
    }
}

TEST(LutTable, OrderCheck)
{
    // X must rise strictly: the repeated 2 in the second table fails, and so does a table without
    // rows.
    EXPECT_TRUE(Table({1, 2, 3}, {0, 0, 0}).Ascending());
    EXPECT_FALSE(Table({1, 2, 2}, {0, 0, 0}).Ascending());
    EXPECT_FALSE(Table({2, 1}, {0, 0}).Ascending());
    // Large X values that differ by less than the old starting margin.
    EXPECT_TRUE(Table({2e15, 2e15 + 1}, {0, 0}).Ascending());
    EXPECT_FALSE(TLutTable().Ascending());
}

TEST(LutTable, ReadsLinesUpToTheFirstEmptyOne)
{
    struct Row {
        const char* text;
        std::vector<double> x;
        std::vector<double> y;
        bool failed;
    };
    // Numbers take a point or a comma and are parted by blanks or a tab; lines end in LF, CR or
    // both. Trailing blanks are allowed, but a leading blank, a third number or a missing second
    // one is a failure. One bad row discards the good rows before it, whereas an empty line just
    // ends the table and keeps them.
    const Row rows[] = {
        {"0 0\n10 100\n", {0, 10}, {0, 100}, false},
        {"0 12,5\r\n1.5\t3\r\n", {0, 1.5}, {12.5, 3}, false},
        {"1,5 1\n", {1.5}, {1}, false},
        {"1 2\r3 4", {1, 3}, {2, 4}, false},
        {"1   2  \n", {1}, {2}, false},
        {"1 2\n\n3 4\n", {1}, {2}, false},
        {"1 2\r\n\r\n3 4\r\n", {1}, {2}, false},
        {"", {}, {}, false},
        {"\n1 2\n", {}, {}, false},
        {"1 2\n1;2\n", {}, {}, true},
        {"1 \n", {}, {}, true},
        {"1\n", {}, {}, true},
        {" 1 2\n", {}, {}, true},
        {"1 2 3\n", {}, {}, true},
        {"a 2\n", {}, {}, true},
    };
    for (const Row& r : rows) {
        // Starts with a row of its own, so the comparisons also show that reading replaces the old
        // rows, even when it fails.
        TLutTable table = Table({9}, {9});
        bool failed = false;
        // The return value tells only whether rows were read. Empty text therefore returns false
        // without setting failed, which is reserved for malformed lines.
        EXPECT_EQ(table.Read(r.text, failed), !r.x.empty()) << r.text;
        EXPECT_EQ(failed, r.failed) << r.text;
        EXPECT_EQ(table.X, r.x) << r.text;
        EXPECT_EQ(table.Y, r.y) << r.text;
    }
}

// Lines are read one at a time from the file: a line longer than any row
// fails as it is met (also one that never ends), and the line ends are
// found across the reader's blocks.
TEST(LutTable, ReadsLongFilesLineByLine)
{
    // One byte over the limit, all digits, so the length alone makes it fail.
    const std::string longLine(TLutTable::MaxRowBytes + 1, '1');
    std::string manyRows;
    std::vector<double> xs;
    for (int i = 0; i < 20000; ++i) { // well over one read block, CR LF split at block ends
        // A row is one to five digits plus four bytes, which makes 168890 bytes in all.
        manyRows += std::to_string(i) + " 1\r\n";
        xs.push_back(i);
    }
    struct Row {
        std::string text;
        std::size_t rows;
        bool failed;
    };
    // The third text is exactly MaxRowBytes long without its line end and is still accepted. In
    // the last one the empty line ends the table before the overlong line is reached, so that line
    // causes no failure.
    const Row rows[] = {
        {"1 2\n" + longLine + " 2\n", 0, true},
        {"1 2\n" + std::string(3 * 65536, '\0'), 0, true},
        {"1" + std::string(TLutTable::MaxRowBytes - 2, ' ') + "2\n", 1, false},
        {manyRows, 20000, false},
        {manyRows + "\r\n" + longLine, 20000, false},
    };
    for (const Row& r : rows) {
        TLutTable table;
        bool failed = false;
        EXPECT_EQ(table.Read(r.text, failed), r.rows > 0) << r.text.size();
        EXPECT_EQ(failed, r.failed) << r.text.size();
        EXPECT_EQ(table.X.size(), r.rows) << r.text.size();
    }
    // Read again to compare the X values themselves: a digit lost or doubled where two blocks meet
    // could leave the number of rows unchanged.
    TLutTable table;
    bool failed = false;
    ASSERT_TRUE(table.Read(manyRows, failed));
    EXPECT_EQ(table.X, xs);
}

class LutTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRLUT::BuildFLSet();
        TBRLUT::BuildListing();
        // Displays are built as well, because they hold the formulas that call the tables.
        TBRNumericDisp::BuildFLSet();
        // Without a temporary directory the set-up stops here, before the project path is changed.
        ASSERT_TRUE(Project.isValid());
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
    }
    void TearDown() override
    {
        // The path is static and outlives the fixture, so it is cleared for whatever test runs
        // next.
        TFileLoad::ProjectPath.clear();
        ElementClassTest::TearDown();
    }
    void Write(const char* name, const std::string& text)
    {
        // WriteOnly empties an existing file, so a second call with the same name replaces its
        // content. There is no text mode, so CR and LF arrive as given, and the file is closed
        // when the function returns, before an element reads it.
        QFile file(QDir(Project.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // The name given here is the one formulas use to call the table; a bare file name is looked up
    // in the project directory.
    TBRLUT* NewTable(std::string name, std::string file)
    {
        auto* table = static_cast<TBRLUT*>(TBRLUT::ElemCreate());
        table->SetDenom(name);
        table->SetFileName(file);
        return table;
    }
    TBRNumericDisp* NewDisplay(std::string formula)
    {
        auto* display = static_cast<TBRNumericDisp*>(TBRNumericDisp::ElemCreate());
        display->SetSource(formula);
        return display;
    }
    // Asking for the caption makes the element reread its file. Tests therefore write the file
    // first, ask for the caption next and only then look at ShownTable.
    static std::string Caption(TBRLUT* table)
    {
        std::string caption;
        table->GetTableCaption(caption);
        return caption;
    }

    QTemporaryDir Project;
};

TEST_F(LutTest, NewTableLayoutSectionAndListing)
{
    TBRLUT* t = NewTable("LUT", "  kurve.txt ");
    EXPECT_EQ(t->Kind, 18);
    EXPECT_EQ(t->TypeName, "BRLUT");
    EXPECT_EQ(t->Direction, fdNone);
    EXPECT_EQ(t->size(), QSize(150, 40));
    EXPECT_EQ(t->NameLabel->geometry(), QRect(28, 0, 147, 20));
    EXPECT_EQ(t->FileLabel->geometry(), QRect(3, 20, 147, 20));
    EXPECT_EQ(t->NameLabel->text(), "LUT");
    EXPECT_EQ(t->FileLabel->text(), "kurve.txt") << "stored trimmed";
    EXPECT_EQ(t->Frame.PenColor, 0xC0C0C0u);
    EXPECT_EQ(KeysOf(SaveSection(t)), (std::vector<std::string>{"BRLUT", "disabled", "denom", "showDenom", "position",
                                                                "size", "filename", "interpolate", "hideInRun"}));
    auto* loaded = static_cast<TBRLUT*>(LoadSection("BRLUT\nfilename \"a.txt\"\ninterpolate true\n"));
    ASSERT_NE(loaded, nullptr);
    std::string file;
    loaded->GetFileName(file);
    EXPECT_EQ(file, "a.txt");
    // Starts false, so true has to come from the loaded section.
    bool interpolate = false;
    TBRLUT::InterpolateField.Get(loaded, interpolate);
    EXPECT_TRUE(interpolate);

    const auto& rows = TBRLUT::Listing()->Entries;
    ASSERT_EQ(rows.size(), 16u);
    auto* title = dynamic_cast<TEEETitelActive*>(rows[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption, "Lookup-Tabelle");
    // The cast gives null for a row of another type, so it is checked before the page behind it is
    // used.
    auto* values = dynamic_cast<TEEESubLister*>(rows[8]);
    ASSERT_NE(values, nullptr);
    ASSERT_NE(values->SubListing, nullptr);
    ASSERT_EQ(values->SubListing->Entries.size(), 1u);
    EXPECT_NE(dynamic_cast<TEEEArrayViewer*>(values->SubListing->Entries[0]), nullptr);
    // A second build re-captions the same rows and the same page.
    TEESubListing* page = values->SubListing;
    TBRLUT::BuildListing();
    EXPECT_EQ(TBRLUT::Listing()->Entries.size(), 16u);
    EXPECT_EQ(dynamic_cast<TEEESubLister*>(TBRLUT::Listing()->Entries[8])->SubListing, page);
    EXPECT_EQ(page->Entries.size(), 1u);
}

TEST_F(LutTest, TheViewerCaptionTellsWhatTheFileHolds)
{
    TBRLUT* t = NewTable("LUT", "");
    EXPECT_EQ(Caption(t), "Wertetabelle: Keine Datei angegeben!");
    std::string name = "fehlt.txt";
    t->SetFileName(name);
    EXPECT_EQ(Caption(t), "Wertetabelle: Fehler beim Öffnen der Datei.");
    // The index 1 occurs twice, which is well formed but not ascending.
    Write("k.txt", "0 1\n1 2\n1 3\n");
    name = "k.txt";
    t->SetFileName(name);
    EXPECT_EQ(Caption(t), "Wertetabelle: Fehler: Indexwerte müssen aufsteigend sein.");
    EXPECT_EQ(t->ShownTable().X.size(), 3u) << "rows that fail the order check stay listed";
    // A malformed row, unlike a wrong order, leaves no rows to show.
    Write("k.txt", "0 1\n1;2\n");
    EXPECT_EQ(Caption(t), "Wertetabelle: Fehler beim Laden der Datei");
    EXPECT_TRUE(t->ShownTable().X.empty());
    Write("k.txt", "0 1\n1 2\n");
    EXPECT_EQ(Caption(t), "Wertetabelle: Anforderungen erfüllt.");
    Write("k.txt", "\n0 1\n");
    EXPECT_EQ(Caption(t), "Wertetabelle: Anforderungen erfüllt.") << "no rows set no status";
    // An absolute name is used as it stands.
    Write("abs.txt", "5 6\n");
    name = QDir(Project.path()).filePath("abs.txt").toStdString();
    // The project path now leads nowhere, so the file can be found only if an absolute name is not
    // prefixed with it.
    TFileLoad::ProjectPath = "/nowhere/";
    t->SetFileName(name);
    EXPECT_EQ(Caption(t), "Wertetabelle: Anforderungen erfüllt.");
    EXPECT_EQ(t->ShownTable().Y, std::vector<double>{6});
    // Only a regular file is read: a FIFO without a writer, a device and a
    // directory are files that cannot be opened, and none of them waits.
    const QString fifo = QDir(Project.path()).filePath("fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& special : {fifo, QStringLiteral("/dev/zero"), Project.path()}) {
        name = special.toStdString();
        t->SetFileName(name);
        EXPECT_EQ(Caption(t), "Wertetabelle: Fehler beim Öffnen der Datei.") << name;
    }
}

// A table saved by an editor that puts a UTF-8 byte-order mark first reads
// as without it, with either line end; a mark anywhere else, or its first
// two bytes alone, spoil their row as any other stray bytes do.
TEST_F(LutTest, ATableFileWithAByteOrderMarkReadsAsWithoutOne)
{
    const std::string mark = uMarkedFiles::Mark.toStdString();
    TBRLUT* t = NewTable("LUT", "");
    std::string name = "k.txt";
    t->SetFileName(name);
    for (const uMarkedFiles::TForm& row : uMarkedFiles::Forms("0 1\n1 2\n")) {
        Write("k.txt", row.Bytes.toStdString());
        EXPECT_EQ(Caption(t), "Wertetabelle: Anforderungen erfüllt.") << row.What;
        EXPECT_EQ(t->ShownTable().X, (std::vector<double>{0, 1})) << row.What;
        EXPECT_EQ(t->ShownTable().Y, (std::vector<double>{1, 2})) << row.What;
    }
    // The first text has the mark in front of its second row, the other only a part of the mark at
    // the start of the file.
    for (const std::string& spoilt : {"0 1\n" + mark + "1 2\n", mark.substr(0, 2) + "0 1\n1 2\n"}) {
        Write("k.txt", spoilt);
        EXPECT_EQ(Caption(t), "Wertetabelle: Fehler beim Laden der Datei") << spoilt;
    }
    // The table a formula calls reads the same way.
    Write("k.txt", mark + "0 0\r\n10 100\r\n");
    // Loads the rows for formulas directly, without a whole PrepareRun. 10 is a row of its own, so
    // the answer is 100 with or without interpolation.
    t->PrepareLUT();
    EXPECT_DOUBLE_EQ(t->Evaluate(10), 100);
}

TEST_F(LutTest, FormulasCallTheTableByItsName)
{
    Write("kurve.txt", "0 0\n10 100\n20 400\n");
    TBRLUT* t = NewTable("Kurve", "kurve.txt");
    bool on = true;
    TBRLUT::InterpolateField.Set(t, on);
    // Written in capitals while the table is named "Kurve": the case of the name does not matter.
    TBRNumericDisp* d = NewDisplay("KURVE(#1)");
    PrepareRun();
    ASSERT_TRUE(t->Prepared());
    EXPECT_TRUE(t->Compiled);
    EXPECT_TRUE(d->Compiled);
    t->ShowCompileState();
    EXPECT_EQ(t->Frame.PenColor, 0x85C47Du);
    Simulate("#1F15;");
    // Halfway between the rows 10 and 20: 100 + 300 * 5 / 10.
    EXPECT_EQ(d->GetValue(), 250.0);

    // The viewer rereads the file, the formulas keep the prepared rows.
    Write("kurve.txt", "0 0\n10 1\n");
    EXPECT_EQ(Caption(t), "Wertetabelle: Anforderungen erfüllt.");
    EXPECT_EQ(t->ShownTable().X.size(), 2u);
    Simulate("#1F5;");
    // Still computed from the old rows, where 5 lies halfway between 0 and 100; the new file would
    // give 0.5.
    EXPECT_EQ(d->GetValue(), 50.0);
    // Loads the changed file into the rows the formulas use.
    PrepareRun();
    Simulate("#1F5;");
    EXPECT_EQ(d->GetValue(), 0.5);
}

TEST_F(LutTest, OnlyEnabledNamedUniqueValidTablesAreCallable)
{
    Write("k.txt", "0 1\n");
    Write("bad.txt", "0 1\n0 2\n");
    struct Row {
        std::vector<std::string> names;
        const char* file;
        bool disabled;
        const char* formula;
        bool callable;
        std::uint32_t pen;
    };
    // Two names that differ only in case clash, and both tables turn red, but a name may begin
    // with another one. The long name is called by its first 20 characters. A disabled or nameless
    // table is grey and cannot be called; bad.txt repeats the index 0, so its table is red.
    const Row rows[] = {
        {{"Tab"}, "k.txt", false, "tab(3)", true, 0x85C47D},
        {{"Tab", "TAB"}, "k.txt", false, "tab(3)", false, 0x2222BD},
        {{"druck", "druck2"}, "k.txt", false, "druck(3)+druck2(3)", true, 0x85C47D},
        {{"Kennlinie_Ofen_Nummer_1_x"}, "k.txt", false, "kennlinie_ofen_numme(3)", true, 0x85C47D},
        {{"Tab"}, "k.txt", true, "tab(3)", false, 0xC0C0C0},
        {{""}, "k.txt", false, "tab(3)", false, 0xC0C0C0},
        {{"Tab"}, "bad.txt", false, "tab(3)", false, 0x2222BD},
    };
    for (const Row& r : rows) {
        // The tables go away at the end of each row, so their names can neither be called nor
        // clash in the next one. The display is declared later and is therefore destroyed before
        // the tables it calls.
        std::vector<std::unique_ptr<TBRLUT>> tables;
        for (const std::string& name : r.names)
            tables.emplace_back(NewTable(name, r.file));
        bool disabled = r.disabled;
        tables[0]->SetDisabled(disabled);
        const std::unique_ptr<TBRNumericDisp> d(NewDisplay(r.formula));
        PrepareRun();
        // A call to a table that is not available keeps the whole formula from compiling.
        EXPECT_EQ(d->Compiled, r.callable) << r.formula << " " << r.names.size();
        for (const auto& table : tables) {
            table->ShowCompileState();
            EXPECT_EQ(table->Frame.PenColor, r.pen) << r.formula << " " << r.names.size();
        }
    }
}

} // namespace
