// Look-up tables published as table functions at each run preparation.
#include "calculate_fixture.h"

#include "formula/uFormulaMath.h"

#include <cmath>

namespace {

std::vector<std::string> Published()
{
    std::vector<std::string> names;
    for (const TDynaFunctionDefins* entry : udynamicfunctions::DynaFunctions)
        names.push_back(entry->Name);
    return names;
}

TEST_F(CalculateTest, ATableIsCalledByItsNameInAnyCase)
{
    TTestTable& table = AddTable("Kurve");
    TBRElement& lower = Add(fdNumberIn, "kurve(#1)");
    TBRElement& upper = Add(fdNumberIn, "KURVE(#1)*2");
    TBRElement& longer = Add(fdNumberIn, "kurve2(#1)");
    Prepare();
    EXPECT_TRUE(table.Compiled);
    EXPECT_EQ(Published(), std::vector<std::string>{"kurve"});
    EXPECT_TRUE(lower.Compiled);
    EXPECT_TRUE(upper.Compiled);
    EXPECT_FALSE(longer.Compiled);
    Frame("#1F5;");
    EXPECT_EQ(lower.GetValue(), 105.0);
    EXPECT_EQ(upper.GetValue(), 210.0);
}

TEST_F(CalculateTest, TablesOutsideTheRunAreNotPublished)
{
    TTestTable& disabled = AddTable("Kurve");
    disabled.Disabled = true;
    disabled.Compiled = true; // from an earlier run
    TTestTable& failing = AddTable("Kennlinie", false);
    TBRElement& first = Add(fdNumberIn, "kurve(#1)");
    TBRElement& second = Add(fdNumberIn, "kennlinie(#1)");
    Prepare();
    EXPECT_TRUE(Published().empty());
    EXPECT_TRUE(disabled.Compiled); // left as it was
    EXPECT_FALSE(failing.Compiled);
    EXPECT_FALSE(first.Compiled);
    EXPECT_FALSE(second.Compiled);
}

// Names clash when they are equal without regard to case; every table of a
// clash stays unpublished and shows not compiled.
TEST_F(CalculateTest, TablesOfTheSameNameBlockEachOther)
{
    TTestTable& first = AddTable("Kurve");
    TTestTable& second = AddTable("KURVE");
    TTestTable& third = AddTable("kurve");
    TTestTable& other = AddTable("Kurve2");
    for (TTestTable* table : {&first, &second, &third})
        table->Compiled = true;
    TBRElement& formula = Add(fdNumberIn, "kurve(#1)");
    Prepare();
    EXPECT_FALSE(first.Compiled);
    EXPECT_FALSE(second.Compiled);
    EXPECT_FALSE(third.Compiled);
    EXPECT_TRUE(other.Compiled);
    EXPECT_EQ(Published(), std::vector<std::string>{"kurve2"});
    EXPECT_FALSE(formula.Compiled);
}

TEST_F(CalculateTest, ANameThatBeginsAnotherIsNoClash)
{
    for (const bool shortFirst : {true, false}) {
        Elements.clear();
        TTestTable& temp = AddTable("temp");
        TTestTable& temperatur = AddTable("Temperatur");
        if (!shortFirst)
            std::swap(Elements[0], Elements[1]);
        TBRElement& a = Add(fdNumberIn, "temp(#1)");
        TBRElement& b = Add(fdNumberIn, "temperatur(#1)");
        temperatur.DynaFunction().Target = [](double x) { return 200.0 + x; };
        Prepare();
        EXPECT_TRUE(temp.Compiled) << shortFirst;
        EXPECT_TRUE(temperatur.Compiled) << shortFirst;
        Frame("#1F1;");
        EXPECT_EQ(a.GetValue(), 101.0) << shortFirst;
        EXPECT_EQ(b.GetValue(), 201.0) << shortFirst;
    }
}

TEST_F(CalculateTest, ATableTakesExactlyOneArgument)
{
    TTestTable& table = AddTable("Kurve");
    const TDynaFunctionDefins& entry = table.DynaFunction();
    EXPECT_FALSE(entry.VarArgs);
    EXPECT_EQ(entry.ArgCount, 1);
    EXPECT_EQ(entry.MaxArgs, 1);
    TBRElement& none = Add(fdNumberIn, "kurve()");
    TBRElement& two = Add(fdNumberIn, "kurve(#1;#2)");
    Prepare();
    EXPECT_FALSE(none.Compiled);
    EXPECT_FALSE(two.Compiled);
    // the parser's verdict, with the table published
    EXPECT_EQ(Compile("kurve()")->Error, "Parser: Wrong number of arguments!");
    EXPECT_EQ(Compile("kurve(#1;#2)")->Error, "Parser: Wrong number of arguments!");
}

TEST_F(CalculateTest, NamesAreLoweredAndCutToTwentyBytes)
{
    EXPECT_EQ(TDynaFunctionManager::PublishedName("Kennlinie_Ofen_Nummer_1"), "kennlinie_ofen_numme");
    // 19 bytes and a two-byte character: the character is not split
    EXPECT_EQ(TDynaFunctionManager::PublishedName(QString::fromUtf8("ABCDEFGHIJKLMNOPQRS\xC3\x84")),
              "abcdefghijklmnopqrs");
    EXPECT_EQ(TDynaFunctionManager::PublishedName(QString::fromUtf8("\xC3\x84rger")), "\xC3\x84rger");
}

// A table without a name is never published: its empty name would match
// everywhere, and the lexer would never get past a stray character.
TEST_F(CalculateTest, ANamelessTableIsNotPublished)
{
    TTestTable& table = AddTable("");
    TBRElement& element = Add(fdNumberIn, "#1+.5");
    Prepare();
    EXPECT_FALSE(table.Compiled);
    EXPECT_TRUE(Published().empty());
    EXPECT_FALSE(element.Compiled);
}

// A deleted table leaves the published list; a formula compiled against it
// reaches its entry, which now answers NaN.
TEST_F(CalculateTest, ADeletedTableAnswersNaN)
{
    AddTable("Kurve");
    TBRElement& element = Add(fdNumberIn, "kurve(#1)");
    Prepare();
    Frame("#1F1;");
    ASSERT_EQ(element.GetValue(), 101.0);
    Elements.erase(Elements.begin());
    EXPECT_TRUE(Published().empty());
    Frame("#1F2;");
    EXPECT_TRUE(std::isnan(element.GetValue()));
    Prepare();
    EXPECT_FALSE(element.Compiled);
}

} // namespace
