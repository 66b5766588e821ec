#include "shell/uLangUpdate.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uKeyedText.h"
#include "foundation/uRunCycle.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetBckgnd.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/uRibbonButton.h"
#include "framework/widgets/uRibbonScroller.h"
#include "framework/widgets/uTabBar.h"
#include "framework/widgets/uTextBindings.h"
#include "shell/uAbout.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uInit.h"
#include "shell/uLangStrings.h"
#include "shell/uMain.h"
#include "shell/uShellElements.h"
#include "shell/uTrafficBinding.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The translators in force: ours and Qt's own.
struct TTranslators {
    std::unique_ptr<QTranslator> Catalogue;
    std::unique_ptr<QTranslator> Qt;
};

TTranslators& Translators()
{
    static TTranslators translators;
    return translators;
}

// Replaces the installed translator by `next` (which may be null): the new
// one is installed before the old one goes, so no text ever falls back.
void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next)
{
    if (next)
        QCoreApplication::installTranslator(next.get());
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
}

// Qt's catalogue for its own dialogs and buttons; null when it is not there
// (then Qt speaks English).
std::unique_ptr<QTranslator> QtCatalogue(const QString& qtCode)
{
    if (qtCode.isEmpty())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + qtCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

QString QtCodeOf(const QString& code)
{
    if (code == QStringLiteral("de"))
        return QStringLiteral("de");
    if (code == QStringLiteral("zh"))
        return QStringLiteral("zh_CN");
    return QString();
}

} // namespace

void TLanguage::Start()
{
    LangCode = "nn";
    Replace(Translators().Catalogue, nullptr);
    Replace(Translators().Qt, QtCatalogue(QStringLiteral("de")));
}

bool TLanguage::SetLanguage(const std::string& code)
{
    LangCode = code.substr(0, 2);
    TPropertyEditor::CloseEditor();
    const bool loaded = LoadCatalogue(QStringLiteral("Brenlo.") + QString::fromStdString(LangCode));
    UpdateAll();
    return loaded;
}

bool TLanguage::LoadCatalogue(const QString& name)
{
    // The exact resource only: a code read from the settings file never
    // becomes a path, and the translator's own search for shortened names
    // would find a catalogue of another language.
    const QString path = QStringLiteral(":/i18n/") + name + QStringLiteral(".qm");
    if (name.contains(QLatin1Char('/')) || !QFile::exists(path))
        return false;
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(path))
        return false;
    const QString code = name.section(QLatin1Char('.'), 1);
    InstallCatalogue(std::move(catalogue), QtCodeOf(code));
    return true;
}

void TLanguage::InstallCatalogue(std::unique_ptr<QTranslator> catalogue, const QString& qtCode)
{
    Replace(Translators().Catalogue, std::move(catalogue));
    Replace(Translators().Qt, QtCatalogue(qtCode));
    uTextBindings::Reapply();
}

void TLanguage::Release()
{
    Replace(Translators().Catalogue, nullptr);
    Replace(Translators().Qt, nullptr);
}

void TLanguage::UpdateAll()
{
    MenueLangUpdate();
    UpdateListings();
    uTrafficBinding::InterfaceSheetLangUpdate();
    TPropertyEditor::LangUpdate();
    uTrafficBinding::ChannelTableLangUpdate();
    TSheetBckgnd::BuildListing();
    FillAboutTexts();
    TFileHandling::LangUpdate();
    if (TMainForm* form = TGlobal::MainForm())
        form->update();
    TSheet::RetranslateAll();
    if (auto* settings = dynamic_cast<TFormGlobalSettings*>(TGlobal::FormGlobalSettings()))
        settings->LangUpdate();
    // New captions may widen the ribbon's pages.
    if (TMainForm* form = TGlobal::MainForm())
        form->MenueStrip->Relayout();
    // The connection status is a text like every other.
    if (TRunCycle* cycle = TGlobal::Cycle())
        cycle->ShowStateAgain();
}

void TLanguage::MenueLangUpdate()
{
    if (TTabBar* bar = TGlobal::TabBar()) {
        bar->Captions = TabCaptions();
        bar->UpdateLayout();
    }
    TShellElements::TabStripLangUpdate();
    // The ribbon's captions and the help memos follow their bindings; the
    // optical group button takes the shorter caption of the string unit.
    if (TMainForm* form = TGlobal::MainForm())
        form->ButtonInstOpt->SetCaption(Tr(ulangstrings::sbuttoninstopt));
    if (TEmbeddedModalFormItem* about = TGlobal::AboutItem()) {
        about->CaptionOK = Tr(ulangstrings::sschliessen);
        about->Title = Tr(uabout::saboutbrenlo);
    }
    if (TEmbeddedModalFormItem* settings = TGlobal::SettingsItem()) {
        settings->CaptionOK = Tr(ulangstrings::sok);
        settings->CaptionClose = Tr(ulangstrings::sabbrechen);
        settings->Title = Tr(ulangstrings::sglobaleeinst);
    }
}

void TLanguage::UpdateListings()
{
    // A listing not built yet is built in the new language when first shown.
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.BuildListing && c.Listing && c.Listing())
            c.BuildListing();
}

std::vector<QString> TLanguage::TabCaptions()
{
    namespace L = ulangstrings;
    return {Tr(L::stabrun), Tr(L::stabedit), Tr(L::stabcons), Tr(L::stabterm), Tr(L::stabinterf)};
}

void TLanguage::FillAboutTexts()
{
    if (auto* about = dynamic_cast<TFormAbout*>(TGlobal::FormAbout()))
        about->FillTexts();
}
