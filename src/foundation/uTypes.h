#pragma once
// Small value types shared by every layer.
#include <cstdint>

// A colour: red in the low byte, then green, then blue ($00BBGGRR). A top
// byte of $80 names a system colour resolved through the palette.
using TColor = std::int32_t;

// Every element derives from this class; lower layers only hold references.
class TBRElement;
