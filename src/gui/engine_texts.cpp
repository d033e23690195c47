/*
 * Translates texts that are composed at run time by looking each one up whole in the catalogue.
 * The array is not read by the code: its N_ marks let the extraction tool find the strings, so a
 * text must stand there exactly as composed, spaces included. A title with a run suffix has no
 * entry of its own, so the suffix is split off and the two parts are translated separately.
 */
#include "gui/engine_texts.h"

#include <cstdio>
#include <regex>

#include "gui/common/translation.h"

namespace {

// Marked here for the catalogue: the engine builds these texts, the window shows them.
[[maybe_unused]] const char* const kEngineTexts[] = {
    // The status line's summary, phrase by phrase.
    N_("Horizontal "), N_("Vertical "), N_("Horizontal&Vertical "),
    N_("Pursuit Following tracking task "), N_("Compensatory Following tracking task "),
    N_("Compensatory Disturbance tracking task "), N_("Step Response tracking task"),
    N_(" seconds;"), N_("Mouse Input;"), N_("Joystick Input;"), N_("Keyboard Input;"),
    N_(" graphics;"), N_("Fullscreen Graphics;"), N_("th order predictor;"),
    N_("st order predictor;"), N_("nd order predictor;"), N_("rd order predictor;"),
    N_("No predictor;"),
    // Plot titles.
    N_("Horizontal Time Histories FoFu/Error/Output"),
    N_("Vertical Time Histories FoFu/Error/Output"), N_("Horizontal Time Histories Error/Input"),
    N_("Vertical Time Histories Error/Input"), N_("Horizontal Step Response vs Time"),
    N_("Vertical Step Response vs Time"), N_("Horizontal Forcing Function vs Time"),
    N_("Vertical Forcing Function vs Time"), N_("Horizontal & Vertical Forcing Function vs Time"),
    N_("Horizontal Step Response: Output vs Output Velocity"),
    N_("Vertical Step Response: Output vs Output Velocity"),
    N_("Horizontal Step Response: Time vs Difficulty Index"),
    N_("Vertical Step Response: Time vs Difficulty Index"),
    N_("Horizontal Forcing Function Power Spectral Density"),
    N_("Vertical Forcing Function Power Spectral Density"),
    N_("Horizontal Input Power Spectral Density"), N_("Vertical Input Power Spectral Density"),
    N_("Horizontal Output Power Spectral Density"), N_("Vertical Output Power Spectral Density"),
    N_("Horizontal Error Power Spectral Density"), N_("Vertical Error Power Spectral Density"),
    N_("Horizontal Pilot Response"), N_("Vertical Pilot Response"),
    N_("Horizontal System Response"), N_("Vertical System Response"),
    N_("Open Loop Frequency Response"),
    // Axis labels.
    N_("time [s]"), N_("magnitude"), N_("amplitude"), N_("omega [rad/s]"), N_("phase [deg]"),
    N_("log omega [rad/s]"), N_("log magnitude"), N_("Step Time"), N_("Difficulty Score"),
    N_("Horizontal Output"), N_("Vertical Output"), N_("Horizontal Velocity Output"),
    N_("Vertical Velocity Output"),
    // Legends.
    N_("Forcing Function"), N_("Error"), N_("Output"), N_("Input"), N_("Horizontal FoFu"),
    N_("Vertical FoFu"), N_("Phase Plot"), N_("Difficulty"), N_("PSD FoFu"), N_("PSD Input"),
    N_("PSD Output"), N_("PSD Error"), N_("Pilot"), N_("Fit"), N_("Open Loop"), N_("System"),
    N_("Hol")};

}  // namespace

std::string TrvTranslateEngineText(const std::string& text) {
  // gettext answers an empty key with the catalogue's header, which must not reach the window.
  if (text.empty()) return text;
  // A step-series title ends in the run it shows.
  static const std::regex kRun("^(.*) \\[run (-?[0-9]+) of (-?[0-9]+)\\](.*)$");
  std::smatch run;
  // "Horizontal Step Response vs Time [run 2 of 5]" splits into the title, "2", "5" and an empty
  // rest. The minus sign is allowed in both numbers.
  if (std::regex_match(text, run, kRun)) {
    char counted[128];
    // The numbers are passed on as matched text, so a translation must keep both %s, in this
    // order.
    std::snprintf(counted, sizeof counted, _("[run %s of %s]"), run[2].str().c_str(),
                  run[3].str().c_str());
    // The title goes through the whole function again without its suffix; it is shorter each time,
    // so the recursion ends. What follows the bracket is appended untranslated.
    return TrvTranslateEngineText(run[1].str()) + " " + counted + run[4].str();
  }
  // Without an entry gettext returns the pointer it was given; the conversion to std::string
  // copies it either way.
  return _(text.c_str());
}
