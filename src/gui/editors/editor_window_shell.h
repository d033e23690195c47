// What the two editors share: a window kept above, at the mouse, in the compact font, with a
// tool bar over a fixed layout over a status bar; the editor object the window owns, Escape
// doing what Cancel does, and closing that forgets the window in the shared state.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "gui/common/widget_builder.h"

struct TrvGuiState;
class TrvExperimentSettings;

// Names and size of the shell's parts.
struct TrvEditorShellLayout {
  const char* windowName;
  const char* title;  // translated
  const char* boxName;
  const char* toolbarName;
  const char* fixedName;
  int width;  // of the fixed layout, pixels
  int height;
  const char* statusbarName;
};

// The shell up to its empty tool bar and fixed layout, not shown.
struct TrvEditorShell {
  GtkWidget* window;
  GtkWidget* toolbar;
  GtkWidget* fixed;
};
TrvEditorShell TrvBuildEditorShell(const TrvEditorShellLayout& layout);
// Once the tool bar and the layout are filled: shows the tool bar, widens the captions to
// their text and adds the status bar.
void TrvFinishEditorShell(const TrvEditorShell& shell, const TrvEditorShellLayout& layout);

// The controller's experiment, which the editors work on; null when there is none.
TrvExperimentSettings* TrvEditedExperiment(const TrvGuiState& state);

// The base of an editor object. slot is the shared state's pointer to the open editor of the
// kind (it is null while none is open).
class TrvEditorWindow {
 public:
  TrvEditorWindow(TrvGuiState& state, GtkWidget* TrvGuiState::*slot, GtkWidget* window,
                  const char* statusbarName);
  virtual ~TrvEditorWindow() = default;
  TrvEditorWindow(const TrvEditorWindow&) = delete;
  TrvEditorWindow& operator=(const TrvEditorWindow&) = delete;

  GtkWidget* Window() const { return window_; }
  TrvGuiState& State() const { return state_; }
  GtkWidget* Widget(const char* name) const;
  TrvExperimentSettings* Experiment() const { return TrvEditedExperiment(state_); }
  void ShowStatus(const std::string& text) const;  // translated
  // An error box over the editor, which stays above and must not hide it.
  void ShowError(const std::string& text) const;
  // Closed by its own buttons: forgotten now, destroyed once the click is over.
  void Close();
  // The "destroy" handler: the window is forgotten if it is still the open one.
  void Forget(GtkWidget* window);
  // Escape anywhere in the window clicks the button named cancelName.
  void EscapeClicks(const char* cancelName) const;

 private:
  TrvGuiState& state_;
  GtkWidget* TrvGuiState::*slot_;
  GtkWidget* window_;
  const char* statusbarName_;
};

// Destroys the open editor of editor's kind and makes editor's window the open one; the
// window owns the object from here and deletes it when it goes.
template <typename Editor>
Editor& TrvAdoptEditor(std::unique_ptr<Editor> editor, GtkWidget* TrvGuiState::*slot,
                       const char* key);
// The open editor of the kind, or null while none is open.
template <typename Editor>
Editor* TrvOpenEditor(const TrvGuiState& state, GtkWidget* TrvGuiState::*slot, const char* key);

// --- templates ---

void TrvReplaceOpenEditor(TrvGuiState& state, GtkWidget* TrvGuiState::*slot, GtkWidget* window,
                          const char* key, TrvEditorWindow* editor);
TrvEditorWindow* TrvEditorOf(const TrvGuiState& state, GtkWidget* TrvGuiState::*slot,
                             const char* key);

template <typename Editor>
Editor& TrvAdoptEditor(std::unique_ptr<Editor> editor, GtkWidget* TrvGuiState::*slot,
                       const char* key) {
  Editor& adopted = *editor;
  TrvReplaceOpenEditor(adopted.State(), slot, adopted.Window(), key, editor.release());
  return adopted;
}

template <typename Editor>
Editor* TrvOpenEditor(const TrvGuiState& state, GtkWidget* TrvGuiState::*slot, const char* key) {
  return static_cast<Editor*>(TrvEditorOf(state, slot, key));
}
