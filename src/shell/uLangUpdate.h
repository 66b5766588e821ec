#pragma once
// The language state of the program: the two-character code of the chosen
// language, "nn" while no language was chosen.
#include <string>

class TLanguage {
public:
    static inline std::string LangCode = "nn";
};
