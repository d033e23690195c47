/*
 * Builds the page with the device choice, one block of gain and filter for each device, and the
 * input delay. The three blocks repeat the same layout 120 pixels apart: the gains are at y = 72,
 * 192 and 312, the filters at 120, 240 and 360.
 */
#include "gui/common/translation.h"
#include "gui/main_window/main_window_pages.h"

GtkWidget* TrvBuildInputPage(TrvWidgetBuilder& b) {
  GtkWidget* frame = nullptr;
  GtkWidget* fixed = b.SettingsFrame("frame4", _("Input Device Settings"), "fixed6", &frame);

  // A second copy of the list on the general page; ShowGeneral sets both to the same index.
  b.Caption(fixed, b.Combo(fixed, "cbInputDevice_2", 152, 16, 160, 24, TrvDeviceEntries()),
            _("Input Device"), 0, 16);
  b.HSeparator(fixed, "hseparator20", 0, 48, 496, 16);

  b.Caption(fixed, b.Entry(fixed, "tbMouseGain", 152, 72, 158, 21, "1.0"), _("Mouse Gain"), 0, 72);
  b.Button(fixed, "bDefaultMouseGain", 336, 72, 54, 24, _("Default"));
  // ShowTransferFunction writes the numerator and denominator texts into these two names, so they
  // have to match those in TrvRefreshMainWindow.
  b.Fraction(fixed, "tbMouseNumHs", "hseparator5", "tbMouseDenomHs", 152, 120,
             _("Mouse Filter\nTransfer Function"), 0, 120, 96, 32, 104, 128);
  b.Button(fixed, "bEditMouseHs", 336, 128, 54, 24, _("Edit"));
  b.Button(fixed, "bDefaultMouseHs", 392, 128, 54, 24, _("Default"));
  b.HSeparator(fixed, "hseparator21", 0, 168, 496, 16);

  b.Caption(fixed, b.Entry(fixed, "tbJoyGain", 152, 192, 158, 21, "1.0"), _("Joystick Gain"), 0,
            192);
  b.Button(fixed, "bDefaultJoyGain", 336, 192, 54, 24, _("Default"));
  // The joystick block alone has this extra button, which is why its list in TrvDeviceControls is
  // one longer.
  b.Button(fixed, "bCalibrateJoy", 392, 192, 96, 24, _("Calibrate Joystick"));
  b.Fraction(fixed, "tbJoyNumHs", "hseparator6", "tbJoyDenomHs", 152, 240,
             _("Joystick Filter\nTransfer Function"), 0, 240, 96, 32, 104, 248);
  b.Button(fixed, "bEditJoyHs", 336, 248, 54, 24, _("Edit"));
  b.Button(fixed, "bDefaultJoyHs", 392, 248, 54, 24, _("Default"));
  b.HSeparator(fixed, "hseparator22", 0, 288, 496, 16);

  b.Caption(fixed, b.Entry(fixed, "tbKeyGain", 152, 312, 158, 21, "1.0"), _("Keyboard Gain"), 0,
            312);
  b.Button(fixed, "bDefaultKeyGain", 336, 312, 54, 24, _("Default"));
  b.Fraction(fixed, "tbKeyNumHs", "hseparator7", "tbKeyDenomHs", 152, 360,
             _("Keyboard Filter\nTransfer Function"), 0, 360, 96, 32, 104, 368);
  b.Button(fixed, "bEditKeyHs", 336, 368, 54, 24, _("Edit"));
  b.Button(fixed, "bDefaultKeyHs", 392, 368, 54, 24, _("Default"));
  b.HSeparator(fixed, "hseparator23", 0, 416, 496, 16);

  // Belongs to no device list, so TrvApplyEnabling leaves it as it is whichever device is chosen.
  b.Caption(fixed, b.Entry(fixed, "tbInputDelay", 152, 440, 126, 21, "0.0"),
            _("Input Time Delay (s)"), 0, 440);
  return frame;
}
