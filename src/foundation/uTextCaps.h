#pragma once
// The caps on texts the program stores: a project or settings file is
// outside input, and no value in it may make the program hold or lay out
// more than a real panel ever needs. Every cap is applied to the text as it
// will be stored (invalid UTF-8 already replaced), at a character boundary,
// so that a value that was loaded is saved within its cap and reads back
// unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace uTextCaps {

// The longest text entry, in UTF-16 units as an edit field counts them.
// Every field whose text is saved takes no more (the property editor's, the
// tab strip's, the senders' run-tab fields and the interface sheet's), so
// nothing a user types is saved longer than the next load keeps.
inline constexpr int MaxTextLength = 1024;

// The text with invalid UTF-8 replaced, cut to at most maxBytes bytes of
// UTF-8 without splitting a character.
std::string CapUtf8(std::string_view text, std::size_t maxBytes);
// The text with invalid UTF-8 replaced, cut to at most maxLength UTF-16
// units without splitting a surrogate pair.
std::string CapLength(std::string_view text, int maxLength = MaxTextLength);

} // namespace uTextCaps
