/*
 * Builds the probe's property listing and prepares the editor around each test. Build adds the
 * main rows, fills three sub pages and only then links the rows that open them; the same sequence
 * of calls serves the first build and a re-run. SetUp puts the editor's static state into a known
 * start before it builds, and TearDown takes the fixture's objects out of that state again. Type
 * and the log queries let a test imitate input and see which setters ran.
 */
#include "framework/propedit/propedit_fixture.h"

#include <QApplication>

int TSetLog::Count(const std::string& name) const
{
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const auto& c) { return c.first == name; }));
}

std::string TSetLog::Last(const std::string& name) const
{
    // Searches from the newest call back, so the first hit is the latest value: after Name=a, X=1,
    // Name=b the answer for Name is b.
    for (auto it = Calls.rbegin(); it != Calls.rend(); ++it) {
        if (it->first == name) {
            return it->second;
        }
    }
    // A marker instead of an empty string, because a setter may really have received an empty
    // string.
    return "<none>";
}

void TProbeListing::Build(const TProbeTexts& texts)
{
    using P = TEditProbe;
    // The pointer decides the mode: null creates the listing, otherwise its rows are gone through
    // again from the first. A re-run must therefore make the same Add calls in the same order, or
    // the rows no longer match.
    if (!Listing) {
        Listing = TEEListing::Create();
    } else {
        TEEListing::BeginRelisting(Listing);
    }
    // The order of the Add calls down to the description must agree with TProbeRow, since tests
    // fetch rows by position.
    TEEETitelActive::Add(texts.Title, &P::GetDisabled, &P::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenfeld::Add(texts.Name, &P::GetName, &P::SetName);
    TEEEZeichenUAuswahl::Add(texts.Name, texts.Check, &P::GetName, &P::SetName, &P::GetShowSource, &P::SetShowSource);
    TEEEEingangUAuswahl::Add(&P::GetSource, &P::SetSource, &P::GetShowSource, &P::SetShowSource);
    TEEEAusgang::Add(&P::GetOutput, &P::SetOutput);
    TEEEIntFeld::Add(texts.Number, &P::GetNumber, &P::SetNumber);
    TEEERealFeld::Add(QStringLiteral("Reell"), &P::GetReal, &P::SetReal);
    TEEEIntPaar::Add(QStringLiteral("Position"), QStringLiteral("x ="), QStringLiteral("y ="), &P::GetX, &P::SetX,
                     &P::GetY, &P::SetY);
    TEEERealPaar::Add(QStringLiteral("Bereich"), QStringLiteral("min"), QStringLiteral("max"), &P::GetMin, &P::SetMin,
                      &P::GetMax, &P::SetMax);
    TEEEIntDoppel::Add(QStringLiteral("A"), QStringLiteral("B"), &P::GetA, &P::SetA, &P::GetB, &P::SetB);
    TEEERealDoppel::Add(QStringLiteral("RA"), QStringLiteral("RB"), &P::GetRA, &P::SetRA, &P::GetRB, &P::SetRB);
    TEEEFarbe::Add(QStringLiteral("Farbe"), &P::GetColor, &P::SetColor);
    TEEEFont::Add(QStringLiteral("Schrift"), &P::GetFont, &P::SetFont);
    TEEEAuswahlFeld::Add(QStringLiteral("Schalter"), QString(), &P::GetFlag, &P::SetFlag);
    TEEEAuswahlbox::Add(QStringLiteral("Modus"), texts.Modes, &P::GetMode, &P::SetMode);
    TEEEBildDatei::Add(QStringLiteral("Bild"), &P::GetPicture, &P::SetPicture);
    TEEEDateiauswahl::Add(QStringLiteral("Aufzeichnung"), &P::GetRecord, &P::SetRecord);
    TEEEDateiOeffnen::Add(QStringLiteral("Tabelle"), &P::GetTable, &P::SetTable);
    std::vector<TEEEEingColSub*> curves;
    for (int n = 1; n <= 3; ++n) {
        auto* row = TEEEEingColSub::Add(QStringLiteral("Kurve %1").arg(n), &P::GetCurveSource, &P::SetCurveSource,
                                        &P::GetCurveColor, &P::SetCurveColor);
        // The three rows share the same accessors, so only Index tells them apart: row 2 must
        // reach CurveSource[2] and CurveColor[2].
        row->Indexed = true;
        row->Index = n;
        curves.push_back(row);
    }
    auto* values = TEEESubLister::Add(QStringLiteral("Werte"));
    TEEEBeschreibung::Add(100, texts.Description);

    if (!CurvePage) {
        CurvePage = TEESubListing::CreateSub(Listing, Listing);
    } else {
        TEEListing::BeginRelisting(CurvePage);
    }
    TEESubListing::BeginFill(CurvePage);
    TEEEIndexTitel::Add(texts.CurvePage);
    TEEEFarbe::Add(QStringLiteral("Farbe"), &P::GetCurveColor, &P::SetCurveColor);
    TEEEZeichenfeld::Add(QStringLiteral("Regel"), &P::GetCurveSource, &P::SetCurveSource);
    auto* deeper = TEEESubLister::Add(texts.Deep);
    TEESubListing::EndFill(CurvePage);

    if (!DeepPage) {
        // The second argument is the page that Back leads to, here CurvePage, while the main
        // listing still keeps the page among its SubListings.
        DeepPage = TEESubListing::CreateSub(Listing, CurvePage);
    } else {
        TEEListing::BeginRelisting(DeepPage);
    }
    TEESubListing::BeginFill(DeepPage);
    TEEETitel::Add(texts.Deep);
    TEEEIntFeld::Add(QStringLiteral("Tiefe"), &P::GetDeep, &P::SetDeep);
    TEESubListing::EndFill(DeepPage);

    if (!TablePage) {
        TablePage = TEESubListing::CreateSub(Listing, Listing);
    } else {
        TEEListing::BeginRelisting(TablePage);
    }
    TEESubListing::BeginFill(TablePage);
    TEEEArrayViewer::Add(&P::GetStatus, &P::GetXs, &P::GetYs);
    TEESubListing::EndFill(TablePage);

    // Linked last, because on a first build the pages don't exist yet when their opening rows are
    // added. All three curve rows get the same page.
    for (auto* row : curves) {
        row->SubListing = CurvePage;
    }
    deeper->SubListing = DeepPage;
    values->SubListing = TablePage;
}

void PropEditTest::SetUp()
{
    window.resize(1200, 800);
    panel = new QFrame(&window);
    panel->setGeometry(800, 0, 400, 800);
    panel->hide();
    window.show();
    element.setGeometry(10, 10, 100, 50);
    TPropertyEditor::SetHost(&window, panel);
    TPropertyEditor::EEInit();
    TPropertyEditor::SetDialogs(&dialogs);
    // Set before Build, so that messages raised while building reach the test as well.
    TPropertyEditor::MessageSink = [this](const QString& text) { messages.push_back(text); };
    TFileLoad::EntryIndex = 0;
    TFileLoad::ProjectPath.clear();
    probe.Build(texts);
}

void PropEditTest::TearDown()
{
    TPropertyEditor::EEInit();
    TPropertyEditor::SetDialogs(nullptr);
    TPropertyEditor::MessageSink = nullptr;
    // A test's hook may capture locals of its body, so it must not stay installed for the next
    // test.
    TPropertyEditor::PanelResizeHook = nullptr;
    TPropertyEditor::SetHost(nullptr, nullptr);
    TFileLoad::EntryIndex = 0;
    TFileLoad::ProjectPath.clear();
}

void PropEditTest::Type(QLineEdit* edit, const QString& text)
{
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand.
    edit->setText(text);
    emit edit->editingFinished();
}
