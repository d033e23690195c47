// The pieces the window builders are made of: widgets placed at pixel positions in fixed
// containers, each registered on its window under its name, and captions that give their
// control its accessible name so screen readers (and tests) find it by what the user reads.
// Every text handed in is already translated.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// Range of a numeric spin button; paging moves by one step.
struct TrvSpinRange {
  double value;
  double lower;
  double upper;
  double step;
  int digits;  // decimals shown
  bool snapToTicks = false;
};

// The name under which the caption label of the control named controlName is registered, so
// that handlers can enable and disable a control together with its caption.
std::string TrvCaptionName(const std::string& controlName);

// Ties caption (a label showing text) to control for screen readers: a control that is not a
// label takes the text as its accessible name (line breaks read as spaces).
void TrvTieCaption(GtkWidget* caption, GtkWidget* control, const char* text);

class TrvWidgetBuilder {
 public:
  explicit TrvWidgetBuilder(GtkWidget* toplevel) : toplevel_(toplevel) {}

  // Registers widget under name on the window, shows it and returns it.
  GtkWidget* Named(const char* name, GtkWidget* widget);
  // Named, and placed in fixed at (x, y); a size of -1 keeps the natural one.
  GtkWidget* Put(GtkWidget* fixed, const char* name, GtkWidget* widget, int x, int y, int width,
                 int height);

  // A wrapping label at (x, y), registered as TrvCaptionName(control's name) (or under
  // name when given). A control that is not itself a label gets the text as its accessible
  // name; both are tied by the labelled-by relation.
  GtkWidget* Caption(GtkWidget* fixed, GtkWidget* control, const char* text, int x, int y,
                     int width = -1, int height = -1, const char* name = nullptr);
  // A label that shows a value (or a caption that belongs to no control).
  GtkWidget* Label(GtkWidget* fixed, const char* name, const char* text, int x, int y,
                   int width = -1, int height = -1);

  GtkWidget* Entry(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                   const char* text);
  // A combo box offering the entries in order (nothing can be typed), none selected.
  GtkWidget* Combo(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                   const std::vector<const char*>& entries);
  GtkWidget* Spin(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                  const TrvSpinRange& range);
  GtkWidget* Button(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                    const char* caption);
  // A button holding a centred stock image and a mnemonic caption side by side.
  GtkWidget* IconButton(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                        const char* stockId, const char* caption);
  GtkWidget* Check(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
                   const char* caption, bool active);
  GtkWidget* HSeparator(GtkWidget* fixed, const char* name, int x, int y, int width, int height);
  // A stock tool button at the end of toolbar; with a label, the label is its text, shown
  // beside or under the icon.
  GtkToolItem* ToolButton(GtkWidget* toolbar, const char* name, const char* stockId,
                          const char* label);
  // A tool button at the end of toolbar showing the stock image stockId over caption.
  GtkToolItem* IconToolButton(GtkWidget* toolbar, const char* name, const char* stockId,
                              const char* caption);
  // A separator at the end of toolbar.
  void ToolSeparator(GtkWidget* toolbar, const char* name);
  GtkWidget* VSeparator(GtkWidget* fixed, const char* name, int x, int y, int width, int height);

  // A frame without shadow titled in bold, an alignment insetting by 12 pixels on the left and
  // a fixed container in it; returns the fixed container. The frame is stored in *frame.
  GtkWidget* SettingsFrame(const char* frameName, const char* title, const char* fixedName,
                           GtkWidget** frame);

  // A transfer function as a fraction: numerator label over a bar over the denominator label,
  // at (x, y) of the numerator; captioned by caption (tied to both parts) and "H(s) = ".
  void Fraction(GtkWidget* fixed, const char* numeratorName, const char* barName,
                const char* denominatorName, int x, int y, const char* caption, int captionX,
                int captionY, int captionWidth, int captionHeight, int hsX, int hsY);

  // A tree view in a scrolled window in a viewport in an outer scrolled window, the outer one
  // placed in fixed; automatic scroll bars everywhere.
  GtkWidget* NestedTreeView(GtkWidget* fixed, const char* treeName, const char* outerName,
                            const char* viewportName, const char* innerName, int x, int y,
                            int width, int height);

 private:
  GtkWidget* toplevel_;
};
