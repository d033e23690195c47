/*
 * Shows a single About window and paints its contents by hand whenever the drawing area is
 * exposed. TrvShowAboutWindow destroys the window still recorded in state.aboutWindow, then has an
 * AboutWindow object build the widgets, connect its handlers and pass into the new window's
 * ownership. The record in the shared state is cleared either by the OK handler or by the destroy
 * handler, and both compare it with their own window first.
 */
#include "gui/dialogs/about_dialog.h"

#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "gui/common/callback_guard.h"
#include "gui/common/compact_font.h"
#include "gui/common/translation.h"
#include "gui/common/widget_builder.h"
#include "gui/common/widget_lookup.h"
#include "gui/editors/window_signal_table.h"
#include "gui/escape_key.h"
#include "gui/gui_state.h"
#include "gui/window_closing.h"

namespace {

const char kVersion[] = "1.21";

// Draws with the top left corner of the text, not its baseline, at (x, y). The layout is reused,
// so each call replaces the text of the one before.
void DrawText(cairo_t* cr, PangoLayout* layout, const std::string& text, int x, int y) {
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void DrawAbout(GtkWidget* area) {
  GtkAllocation size;
  gtk_widget_get_allocation(area, &size);
  if (size.width <= 0 || size.height <= 0) return;
  cairo_t* cr = gdk_cairo_create(gtk_widget_get_window(area));
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The picture is optional: without it the panel and the text stand alone.
  if (GdkPixbuf* picture = gdk_pixbuf_new_from_file("Tarvik.abn", nullptr)) {
    // Read from disk again at each expose, by a path relative to the working directory. The cairo
    // source keeps what it needs of the pixels, so the reference can be dropped after painting.
    gdk_cairo_set_source_pixbuf(cr, picture, 0, 0);
    cairo_paint(cr);
    g_object_unref(picture);
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The panel covers x 20 to 380 and y 90 to 260. The text lines start between y 100 and 214, so
  // moving one further down means enlarging the panel too.
  cairo_rectangle(cr, 20, 90, 360, 170);
  cairo_fill(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  PangoLayout* layout = gtk_widget_create_pango_layout(area, nullptr);
  // With the requested width of 400 the middle is 200 and the version line starts at x 160. The
  // offsets are constants, not measured from the translated text.
  const int middle = size.width / 2;
  DrawText(cr, layout, std::string(_("version ")) + kVersion, middle - 40, 100);
  DrawText(cr, layout, _("by the Tarvik developers"), middle - 105, 120);
  DrawText(cr, layout, _("for manual-control experiments"), middle - 110, 145);
  DrawText(cr, layout, _("The Tarvik Project"), middle - 80, 190);
  DrawText(cr, layout, _("Manual Control Laboratory"), middle - 85, 202);
  DrawText(cr, layout, _("Free research software"), middle - 95, 214);
  g_object_unref(layout);
  cairo_destroy(cr);
}

// The open About window; its handlers are members, so that OK and the destroy handler reach
// the shared state the window is remembered in.
class AboutWindow {
 public:
  explicit AboutWindow(TrvGuiState& state) : state_(state), window_(create_Aboutwindow1()) {}

  GtkWidget* Window() const { return window_; }

  void Connect() {
    using A = AboutWindow;
    // The expose row leaves the plain handler null and fills the event slot instead, because
    // OnExpose takes the event and returns a bool.
    static const TrvSignalRow<A> kSignals[] = {
        {"Aboutwindow1", "destroy", &A::OnDestroy},
        {"drawingarea2", "expose_event", nullptr, &A::OnExpose},
        {"bAboutOk", "clicked", &A::OnOk},
    };
    TrvConnectSignalTable(*this, state_, window_, kSignals);
    TrvEscapeClicks(window_, lookup_widget(window_, "bAboutOk"));
  }

 private:
  bool OnExpose(GtkWidget* area, GdkEvent*) {
    DrawAbout(area);
    // False lets the other expose handling go on.
    return false;
  }

  void OnOk(GtkWidget*) {
    // Forgotten before the close is requested, so that TrvShowAboutWindow no longer takes this
    // window for the open one.
    if (state_.aboutWindow == window_) state_.aboutWindow = nullptr;
    TrvCloseWindowSoon(window_);
  }

  void OnDestroy(GtkWidget* window) {
    if (state_.aboutWindow == window) state_.aboutWindow = nullptr;
  }

  // Held by reference, so the state must outlive the window.
  TrvGuiState& state_;
  GtkWidget* window_;
};

const char kAboutKey[] = "TrvAboutWindow";

}  // namespace

GtkWidget* create_Aboutwindow1() {
  TrvUsePixelLayoutStyle();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrvRegisterWidget(window, window, "Aboutwindow1");
  TrvWidgetBuilder builder(window);
  gtk_window_set_title(GTK_WINDOW(window), _("Tarvik: About"));
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);

  GtkWidget* fixed = builder.Named("fixed13", gtk_fixed_new());
  gtk_container_add(GTK_CONTAINER(window), fixed);
  builder.Put(fixed, "drawingarea2", gtk_drawing_area_new(), 0, 8, 400, 390);
  // The drawing area has a window of its own, which would hide a button drawn on the window
  // beneath it; the button's event box stacks its own window above the picture.
  GtkWidget* box = builder.Put(fixed, "eventboxAboutOk", gtk_event_box_new(), 168, 288, 48, 23);
  GtkWidget* ok = builder.Named("bAboutOk", gtk_button_new_with_mnemonic(_("ok")));
  gtk_container_add(GTK_CONTAINER(box), ok);
  return window;
}

void TrvShowAboutWindow(TrvGuiState& state) {
  if (state.aboutWindow != nullptr) gtk_widget_destroy(state.aboutWindow);
  auto about = std::make_unique<AboutWindow>(state);
  about->Connect();
  state.aboutWindow = about->Window();
  // From here the window owns the object. It is deleted when the window is finalized, which comes
  // after the destroy signal, so OnDestroy still runs on a live object.
  g_object_set_data_full(G_OBJECT(state.aboutWindow), kAboutKey, about.release(),
                         [](gpointer data) { delete static_cast<AboutWindow*>(data); });
  if (state.mainWindow != nullptr) {
    gtk_window_set_transient_for(GTK_WINDOW(state.aboutWindow), GTK_WINDOW(state.mainWindow));
  }
  gtk_widget_show(state.aboutWindow);
}
