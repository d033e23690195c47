// Input settings: device gains, input time delay and the filter of each input device as a
// two-row coefficient table (file section "<IS>").
#pragma once

#include <string>

#include "experiment/owned_table.h"
#include "numerics/matrix.h"
#include "numerics/object.h"

// Filters are transfer-function tables (row 0 numerator, row 1 denominator, ascending
// powers of s). The default is 40/(s + 40) ("40 0; 40 1").
class TrvInputSettings : public TrvObject {
 public:
  TrvInputSettings();
  TrvInputSettings(TrvInputSettings&&) = default;
  TrvInputSettings& operator=(TrvInputSettings&&) = default;

  std::string ToString() const override;
  // Resets every field to its default, then reads the section text.
  void FromString(const std::string& sectionText);

  // The setters take ownership of the table. A missing or invalid table is refused (it is
  // disposed of, never stored) and the previous filter stays; the result says which.
  TrvMatrix* GetMouseFilter() const { return mouseFilter.get(); }
  bool SetMouseFilter(TrvMatrix* table);
  void ResetMouseFilter();
  TrvMatrix* GetJoystickFilter() const { return joystickFilter.get(); }
  bool SetJoystickFilter(TrvMatrix* table);
  void ResetJoystickFilter();
  TrvMatrix* GetKeyboardFilter() const { return keyboardFilter.get(); }
  bool SetKeyboardFilter(TrvMatrix* table);
  void ResetKeyboardFilter();
  // The default input filter; never saved.
  const TrvMatrix* GetBaseFilter() const { return baseFilter.get(); }

  double GetMouseGain() const { return mouseGain; }
  void SetMouseGain(double gain) { mouseGain = gain; }
  double GetJoystickGain() const { return joystickGain; }
  void SetJoystickGain(double gain) { joystickGain = gain; }
  double GetKeyboardGain() const { return keyboardGain; }
  void SetKeyboardGain(double gain) { keyboardGain = gain; }
  double GetInputDelay() const { return inputDelay; }  // s
  void SetInputDelay(double seconds) { inputDelay = seconds; }

  // Program-wide default of the three gains (also used by the "Default" gain buttons).
  static constexpr double kDefaultGain = 1.0;

 private:
  double mouseGain = kDefaultGain;
  double joystickGain = kDefaultGain;
  double keyboardGain = kDefaultGain;
  double inputDelay = 0.0;
  TrvOwnedMatrix baseFilter;
  TrvOwnedMatrix mouseFilter;
  TrvOwnedMatrix keyboardFilter;
  TrvOwnedMatrix joystickFilter;
};
