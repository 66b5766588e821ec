#pragma once
// Every keyed text of the program, gathered from the tables of the units
// (and, for the element classes, through the element catalogue), for the
// checks of the translation catalogues.
#include "foundation/uKeyedText.h"

#include <vector>

namespace uTextCatalogue {

// In no particular order; a key that two units share appears once.
std::vector<TKeyedText> AllTexts();

} // namespace uTextCatalogue
