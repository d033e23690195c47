// The program under a German locale: captions come from the German catalogue of the build
// tree and still fit their places, while every number is shown and read in the C form.
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "analysis/plot_data_set.h"
#include "analysis/plot_series.h"
#include "analysis/plotter.h"
#include "app/experiment_controller.h"
#include "experiment/experiment_settings.h"
#include "gui/common/widget_lookup.h"
#include "gui/engine_texts.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/gui_program.h"
#include "gui/support/layout_check.h"
#include "render/plot_page.h"
#include "simulation/simulated_subject.h"

namespace {

// The locale must be in the environment before the program first sets it.
class GermanEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE"}) unsetenv(name);
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
  }
};
const auto* const kGerman = ::testing::AddGlobalTestEnvironment(new GermanEnvironment);

class German : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.started); }
  GtkWidget* Find(const char* name) { return lookup_widget(program.Window(), name); }
  TestProgram program;
};

TEST_F(German, NumbersStayInTheCLocaleWhileMessagesAreGerman) {
  ASSERT_EQ(std::string(setlocale(LC_MESSAGES, nullptr)).rfind("de_DE", 0), 0u)
      << "the de_DE.UTF-8 locale is not installed";
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  char printed[32];
  std::snprintf(printed, sizeof printed, "%f", 0.5);
  EXPECT_STREQ(printed, "0.500000");

  GtkSpinButton* target = GTK_SPIN_BUTTON(Find(trv_widget::kTargetSize));
  // The experiment's 0.1, in the spin button's three decimals.
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(target)), "0.100");
  // A typed number reads as the user wrote it, not cut at the point.
  GtkSpinButton* distance = GTK_SPIN_BUTTON(Find(trv_widget::kStepMinDistance));
  gtk_entry_set_text(GTK_ENTRY(distance), "0.55");
  gtk_spin_button_update(distance);
  EXPECT_DOUBLE_EQ(gtk_spin_button_get_value(distance), 0.55);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(distance)), "0.55");
}

TEST_F(German, CaptionsComeFromTheBuildTreeCatalogue) {
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(Find("menuitem4"))), "_Datei");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(Find("lbl_tbExperimentName"))), "Experimentname");
  GtkNotebook* pages = GTK_NOTEBOOK(Find(trv_widget::kNotebook));
  EXPECT_STREQ(gtk_notebook_get_tab_label_text(pages, gtk_notebook_get_nth_page(pages, 0)),
               "Allgemein");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(Find(trv_widget::kTask))),
               "Folgeaufgabe");
  // Lists offer translated entries in the same order, so an index keeps its meaning.
  GtkTreeModel* tasks = gtk_combo_box_get_model(GTK_COMBO_BOX(Find(trv_widget::kTask)));
  GtkTreeIter last;
  ASSERT_TRUE(gtk_tree_model_iter_nth_child(tasks, &last, nullptr, 3));
  gchar* text = nullptr;
  gtk_tree_model_get(tasks, &last, 0, &text, -1);
  EXPECT_STREQ(text, "Sprungantwort");
  g_free(text);

  gtk_menu_item_activate(GTK_MENU_ITEM(Find(trv_widget::kMenuAbout)));
  ProcessPendingEvents();
  EXPECT_EQ(CountWindowsTitled("Tarvik: Über"), 1);
}

TEST_F(German, GermanCaptionsFitTheirPlaces) {
  VisitPages(program.Window(), [&](const std::string& name, GtkWidget* page) {
    SCOPED_TRACE(name);
    SaveWindowPicture(program.Window(), "de-" + name);
    EXPECT_EQ(ClippedCaptions(program.Window(), page), std::vector<std::string>());
  });
  EXPECT_EQ(ToolbarProblems(Find(trv_widget::kToolbar)), std::vector<std::string>());
  EXPECT_EQ(ToolWindowProblems(program.program.State()), std::vector<std::string>());
}

// Whether the catalogue holds text: gettext hands back the very pointer it was given when it
// has no entry, a pointer into the catalogue when it has one (even one spelled the same).
bool HasEntry(const std::string& text) {
  const std::string::size_type run = text.find(" [run ");
  if (run != std::string::npos) return HasEntry(text.substr(0, run)) && HasEntry("[run %s of %s]");
  return dgettext("tarvik", text.c_str()) != text.c_str();
}

TEST_F(German, EveryTextOfTheStatusLineAndThePlotsHasAGermanEntry) {
  std::set<std::string> texts;
  const auto record = [&texts](const std::string& phrase) {
    texts.insert(phrase);
    return phrase;
  };
  TrvExperimentSettings experiment;
  for (int dimension : {1, 2, 3}) {
    for (int task : {1, 2, 3, 4}) {
      for (int device : {1, 2, 4}) {
        for (int predictor = -1; predictor <= 3; ++predictor) {
          experiment.GetGeneralSettings()->SetDimension(dimension);
          experiment.GetGeneralSettings()->SetTaskType(task);
          experiment.GetGeneralSettings()->SetInputDevice(device);
          experiment.GetGeneralSettings()->SetWindowed(predictor % 2 == 0);
          experiment.GetSystemSettings()->SetPredictorOn(predictor >= 0);
          if (predictor >= 0) experiment.GetSystemSettings()->SetPredictorOrder(predictor);
          experiment.Summary(record);
        }
      }
    }
  }
  // Every page of both axes, with results of a run and of a step run.
  TrvExperimentController& controller = *program.program.Controller();
  TrvExperimentSettings& shown = *controller.GetExperiment();
  shown.GetGeneralSettings()->SetDimension(3);
  TrvSimulatedSubject subject{TrvSubjectParameters()};
  for (int task : {1, 4}) {
    shown.GetGeneralSettings()->SetTaskType(task);
    ASSERT_TRUE(controller.RunAndAnalyse(subject)) << subject.GetRunError();
    for (int page = 0; page < kTrvPlotPageCount; ++page) {
      for (int axis = 1; axis <= 3; ++axis) {
        const TrvPlotPage which{page, axis == 3 ? 1 : axis, axis};
        std::unique_ptr<TrvPlotDataSet> plot(
            TrvBuildPlotPage(*controller.GetPlotter(), which, 800, 600));
        if (plot == nullptr) continue;
        const bool panes = TrvPlotPageStyle(page) == TrvPlotStyle::kTwoPane ||
                           TrvPlotPageStyle(page) == TrvPlotStyle::kTwoPaneNoMarkers;
        for (const std::string& text : {plot->GetTitle(), plot->GetXLabel(),
                                        panes ? plot->GetUpperLabel() : plot->GetYLabel(),
                                        panes ? plot->GetLowerLabel() : std::string()}) {
          texts.insert(text);
        }
        for (int s = 0; s < plot->SeriesCount(); ++s) texts.insert(plot->GetSeriesAt(s)->GetName());
      }
    }
  }
  ASSERT_GT(texts.size(), 40u);
  std::vector<std::string> missing;
  for (const std::string& text : texts) {
    if (!text.empty() && !HasEntry(text)) missing.push_back(text);
  }
  EXPECT_EQ(missing, std::vector<std::string>());
  EXPECT_EQ(TrvTranslateEngineText("Vertical Step Response vs Time [run 2 of 3]"),
            "Vertikale Sprungantwort über der Zeit [Lauf 2 von 3]");
}

}  // namespace
