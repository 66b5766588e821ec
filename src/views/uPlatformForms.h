#pragma once
// The parts of the Linux target's adaptation that touch forms: the fixed
// serial device names of the interface sheet and the smaller fonts of the
// small screens. (The device scan itself lives in ports/uPlatform.h.)
class QWidget;
class TInterfaceSheet;

namespace uPlatform {

// The serial page's device choice offers the 15 usual device files.
void AddSerialDeviceNames(TInterfaceSheet& sheet);
// Smaller fonts for the help texts, the status and the notices of the main
// window and the library list of the about box, found by their object names;
// a control that is missing is skipped.
void AdaptFontSizes(QWidget* mainForm, QWidget* aboutForm);

} // namespace uPlatform
