/*
 * Looks up the monitor that shows the window and copies its width and height into the general
 * settings.
 */
#include "gui/main_window/screen_size.h"

#include "experiment/experiment_settings.h"

void TrvStoreScreenSize(GtkWidget* window, TrvExperimentSettings& experiment) {
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  // A window not yet realized has no GdkWindow to locate, so monitor 0 is used.
  const int monitor =
      gdkWindow == nullptr ? 0 : gdk_screen_get_monitor_at_window(screen, gdkWindow);
  GdkRectangle area;
  gdk_screen_get_monitor_geometry(screen, monitor, &area);
  experiment.GetGeneralSettings()->SetScreenWidth(area.width);
  experiment.GetGeneralSettings()->SetScreenHeight(area.height);
}
