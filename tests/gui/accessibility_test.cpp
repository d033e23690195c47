// The main window as a screen reader sees it, through the toolkit's accessibility modules:
// every control is found by the caption the user reads beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gui/common/widget_lookup.h"
#include "gui/main_window/widget_names.h"
#include "gui/support/gui_program.h"

namespace {

// The accessibility module must be named before the toolkit starts.
class AccessibilityEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setenv("GTK_MODULES", "gail", 1); }
};
const auto* const kAccessibility =
    ::testing::AddGlobalTestEnvironment(new AccessibilityEnvironment);

// Every accessible object under root but the captions themselves, by name, with the widget
// behind it.
void Collect(AtkObject* object, std::multimap<std::string, GtkWidget*>& found) {
  const gchar* name = atk_object_get_name(object);
  if (name != nullptr && GTK_IS_ACCESSIBLE(object) &&
      atk_object_get_role(object) != ATK_ROLE_LABEL) {
    found.emplace(name, gtk_accessible_get_widget(GTK_ACCESSIBLE(object)));
  }
  const int children = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < children; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (child == nullptr) continue;
    Collect(child, found);
    g_object_unref(child);
  }
}

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started);
    AtkObject* window = gtk_widget_get_accessible(program.Window());
    // Without the module every widget gets the same inert object, which has no children.
    ASSERT_GT(atk_object_get_n_accessible_children(window), 0) << "the gail module did not load";
    Collect(window, byName);
  }
  std::vector<std::string> NamesOf(const std::string& name) {
    std::vector<std::string> widgets;
    auto range = byName.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
      GtkWidget* widget = it->second;
      if (widget == nullptr) continue;
      // A tool button reads through the plain button inside it.
      GtkWidget* parent = gtk_widget_get_parent(widget);
      if (parent != nullptr && GTK_IS_TOOL_BUTTON(parent)) widget = parent;
      widgets.push_back(gtk_widget_get_name(widget));
    }
    std::sort(widgets.begin(), widgets.end());
    return widgets;
  }
  TestProgram program;
  std::multimap<std::string, GtkWidget*> byName;
};

TEST_F(Accessibility, ControlsOnEveryPageAreFoundByTheirCaptions) {
  const struct {
    const char* caption;
    std::vector<std::string> widgets;
  } expected[] = {
      {"Experiment Name", {trv_widget::kExperimentName}},
      {"Tracking Task", {trv_widget::kTask, trv_widget::kSystemTask}},
      {"Graphics Resolution (WxH)", {trv_widget::kResolution}},
      {"Average over Runs", {trv_widget::kAverageRuns}},
      {"Experiment Time (s)", {trv_widget::kExperimentTime}},
      {"Predictor Velocity Gain", {trv_widget::kPredictorVelocityGain}},
      {"Required Time on Target (s)", {trv_widget::kStepTimeOnTarget}},
      {"Horizontal Forcing Function Sine List", {trv_widget::kHorizontalSines}},
      {"Randomize Phases",
       {trv_widget::kRandomiseHorizontalPhases, trv_widget::kRandomiseVerticalPhases}},
      {"Input Time Delay (s)", {trv_widget::kInputDelay}},
      {"Calibrate Joystick", {trv_widget::kCalibrateJoystick}},
      {"Results for", {trv_widget::kAnalysisAxis, trv_widget::kStatisticsAxis}},
      {"Numerical Results", {trv_widget::kNumericalResults}},
      {"Show Plot Window", {trv_widget::kShowPlotWindow}},
      {"Append as Matlab (.m) File", {trv_widget::kAppendRawData, trv_widget::kAppendResults}},
      {"Run", {trv_widget::kToolRun}},
  };
  for (const auto& control : expected) {
    SCOPED_TRACE(control.caption);
    EXPECT_EQ(NamesOf(control.caption), control.widgets);
  }
}

// Entries, lists, spin buttons and tables all need a name; a caption that names the wrong one
// shows up as a control named after a caption that is not its own.
void CollectControls(GtkWidget* widget, std::vector<GtkWidget*>& controls) {
  if (GTK_IS_COMBO_BOX(widget) || GTK_IS_TREE_VIEW(widget) ||
      (GTK_IS_ENTRY(widget) && !GTK_IS_COMBO_BOX(gtk_widget_get_parent(widget)))) {
    controls.push_back(widget);
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child != nullptr; child = child->next) {
    CollectControls(GTK_WIDGET(child->data), controls);
  }
  g_list_free(children);
}

TEST_F(Accessibility, EveryControlIsNamedByTheCaptionThatLabelsIt) {
  std::vector<GtkWidget*> controls;
  CollectControls(program.Window(), controls);
  ASSERT_GT(controls.size(), 30u);
  for (GtkWidget* control : controls) {
    SCOPED_TRACE(gtk_widget_get_name(control));
    AtkObject* accessible = gtk_widget_get_accessible(control);
    const gchar* name = atk_object_get_name(accessible);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(std::string(name), "");
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    AtkRelation* labelledBy =
        atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    if (labelledBy != nullptr) {
      GPtrArray* targets = atk_relation_get_target(labelledBy);
      ASSERT_GT(targets->len, 0u);
      GtkWidget* caption = gtk_accessible_get_widget(GTK_ACCESSIBLE(g_ptr_array_index(targets, 0)));
      std::string text = gtk_label_get_text(GTK_LABEL(caption));
      for (char& c : text) {
        if (c == '\n') c = ' ';
      }
      if (!GTK_IS_TREE_VIEW(control)) {
        EXPECT_EQ(name, text);
      }
    } else {
      ADD_FAILURE() << "no caption labels it";
    }
    g_object_unref(relations);
  }
}

}  // namespace
