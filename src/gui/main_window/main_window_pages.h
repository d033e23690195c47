// Builders of the main window's notebook pages, one file each; each returns the page's
// content (not yet in its scrolled window) with its widgets registered through builder.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "gui/common/widget_builder.h"

GtkWidget* TrvBuildGeneralPage(TrvWidgetBuilder& builder);
GtkWidget* TrvBuildSystemPage(TrvWidgetBuilder& builder);
GtkWidget* TrvBuildFoFuPage(TrvWidgetBuilder& builder);
GtkWidget* TrvBuildInputPage(TrvWidgetBuilder& builder);
GtkWidget* TrvBuildOutputPage(TrvWidgetBuilder& builder);

// The entries of the lists offered on two pages each (translated).
std::vector<const char*> TrvTaskEntries();
std::vector<const char*> TrvDeviceEntries();
// The system and graphics frequencies in Hz.
std::vector<const char*> TrvFrequencyEntries();
