/*
 * Collects the keyed texts of the listed units, then those of each element class, into one vector.
 * Both passes share one set of keys, so a key taken from a unit is not added again by a class.
 */
#include "shell/uTextCatalogue.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uFileReplace.h"
#include "foundation/uRunCycle.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheetBckgnd.h"
#include "framework/core/uTabLeiste.h"
#include "framework/propedit/uPropertyEditor.h"
#include "shell/uAbout.h"
#include "shell/uCmdArgs.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uLangStrings.h"
#include "shell/uMainTexts.h"
#include "views/uChannelTable.h"
#include "views/uConsoleSheet.h"
#include "views/uInterfaceSheet.h"
#include "views/uTermSheet.h"

#include <set>
#include <string>

namespace uTextCatalogue {

std::vector<TKeyedText> AllTexts()
{
    // A unit's texts reach the result only through an entry here; element classes are picked up
    // from the catalogue's class list instead.
    const TKeyedTexts tables[] = {uruncycle::Texts,
                                  ubrcontrols::Texts,
                                  trunsheet::Texts,
                                  usheetbckgnd::Texts,
                                  utableiste::Texts,
                                  upropertyeditor::Texts,
                                  uabout::Texts,
                                  ufilehandling::Texts,
                                  ufilereplace::Texts,
                                  uglobalsettingsform::Texts,
                                  tformglobalsettings::Texts,
                                  ulangstrings::Texts,
                                  tmainform::Texts,
                                  uchanneltable::Texts,
                                  tconsolesheet::Texts,
                                  uinterfacesheet::Texts,
                                  tinterfacesheet::Texts,
                                  tterminalsheet::Texts,
                                  ucmdargs::Texts};
    std::vector<TKeyedText> all;
    // Holds std::string, so keys are compared by their characters and not by address.
    std::set<std::string> keys;
    // For a key already present, insert returns false in second, so the first text met stays. If
    // two tables hold the same key, the table listed earlier wins, even where the wording differs.
    const auto add = [&](TKeyedTexts table) {
        for (const TKeyedText& text : table)
            if (keys.insert(text.Key).second)
                all.push_back(text);
    };
    for (TKeyedTexts table : tables)
        add(table);
    for (const TElementClass& c : uElementCatalogue::Classes())
        add(c.Texts);
    return all;
}

} // namespace uTextCatalogue
