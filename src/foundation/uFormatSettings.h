#pragma once
// The program's fields of the default format settings: the long time format
// of shown and recorded times and the thousands separator. Start-up sets
// them before any view or recorder formats a value; read in the GUI thread.
#include <string>

struct TFormatSettings {
    static inline std::string LongTimeFormat = "hh:nn:ss";
    static inline char ThousandSeparator = ',';
};
