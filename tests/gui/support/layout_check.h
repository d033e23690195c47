// Looking at the main window's pages as a user does: each page shown in turn, saved as a
// picture, and its captions checked for being cut off or hidden under their controls.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

// Problems of the labels now shown inside page: text wider or taller than the space the label
// got, or a caption running under the control it names. Empty when all is well.
std::vector<std::string> ClippedCaptions(GtkWidget* window, GtkWidget* page);

// Problems of the tool bar's buttons: a label cut off or wider than its button, buttons that
// overlap, or a button beyond the tool bar's end. Empty when all is well.
std::vector<std::string> ToolbarProblems(GtkWidget* toolbar);

struct TrvGuiState;
// Opens the plot window and both editors in turn and gives the problems of their tool bars
// and of the captions and buttons of the editors (see above), each with its window's name.
std::vector<std::string> ToolWindowProblems(TrvGuiState& state);

// Shows every page of the main window in turn (the results notebook's pages one by one) and
// calls visit with a short name of the page and the page's content.
void VisitPages(GtkWidget* window,
                const std::function<void(const std::string& name, GtkWidget* page)>& visit);

// Saves what window shows as build/screenshots/<name>.png; false when it could not.
bool SaveWindowPicture(GtkWidget* window, const std::string& name);
