/*
 * Converts the device gains, an input delay and one filter table per device to and from section
 * text. Each device filter starts as its own copy of baseFilter, which the Reset methods make
 * again. FromString stores its tables through the setters, so those from a file meet the same
 * check as a caller's.
 */
#include "experiment/input_settings.h"

#include "experiment/section_text.h"

// The copies read baseFilter, so it must stay declared before them in the class: members are
// initialised in declaration order, whatever order is written here.
TrvInputSettings::TrvInputSettings()
    : baseFilter(new TrvMatrix("40 0; 40 1")),
      mouseFilter(TrvCopyTable(baseFilter.get())),
      keyboardFilter(TrvCopyTable(baseFilter.get())),
      joystickFilter(TrvCopyTable(baseFilter.get())) {}

bool TrvInputSettings::SetMouseFilter(TrvMatrix* table) {
  return TrvStoreValidTable(mouseFilter, table);
}
void TrvInputSettings::ResetMouseFilter() {
  mouseFilter = TrvCopyTable(baseFilter.get());
}

bool TrvInputSettings::SetJoystickFilter(TrvMatrix* table) {
  return TrvStoreValidTable(joystickFilter, table);
}
void TrvInputSettings::ResetJoystickFilter() {
  joystickFilter = TrvCopyTable(baseFilter.get());
}

bool TrvInputSettings::SetKeyboardFilter(TrvMatrix* table) {
  return TrvStoreValidTable(keyboardFilter, table);
}
void TrvInputSettings::ResetKeyboardFilter() {
  keyboardFilter = TrvCopyTable(baseFilter.get());
}

std::string TrvInputSettings::ToString() const {
  TrvSectionWriter w;
  w.Double(inputDelay);
  w.Double(mouseGain);
  w.Double(joystickGain);
  w.Double(keyboardGain);
  w.Matrix(mouseFilter.get());
  w.Matrix(joystickFilter.get());
  w.Matrix(keyboardFilter.get());
  return w.Result();
}

void TrvInputSettings::FromString(const std::string& sectionText) {
  *this = TrvInputSettings();
  std::string plain = sectionText;
  // These identical calls differ only by position: each takes the next block out of plain, so
  // their order must match ToString: mouse, joystick, keyboard.
  std::string mouse = TrvCutBlock(plain, "<MAT>", "<NMAT>");
  std::string joystick = TrvCutBlock(plain, "<MAT>", "<NMAT>");
  std::string keyboard = TrvCutBlock(plain, "<MAT>", "<NMAT>");

  TrvSectionReader r(plain);
  r.Double(inputDelay);
  r.Double(mouseGain);
  r.Double(joystickGain);
  r.Double(keyboardGain);

  // A block that cannot be read leaves the default 40/(s + 40) in place.
  SetMouseFilter(TrvTableFromBlock(mouse));
  SetJoystickFilter(TrvTableFromBlock(joystick));
  SetKeyboardFilter(TrvTableFromBlock(keyboard));
}
