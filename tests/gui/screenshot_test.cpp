// Every page of the main window as a user sees it on the test display: each is saved as a
// picture (build/screenshots/) to look at, and no caption is cut off or hidden under the
// control beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/common/widget_lookup.h"
#include "gui/support/gui_program.h"
#include "gui/support/layout_check.h"

namespace {

TEST(Screenshots, EveryPageShowsItsCaptionsWhole) {
  TestProgram program;
  ASSERT_TRUE(program.started);
  GtkWidget* window = program.Window();
  int pages = 0;
  VisitPages(window, [&](const std::string& name, GtkWidget* page) {
    SCOPED_TRACE(name);
    ++pages;
    EXPECT_TRUE(SaveWindowPicture(window, name));
    EXPECT_EQ(ClippedCaptions(window, page), std::vector<std::string>());
  });
  EXPECT_EQ(pages, 7);
  EXPECT_EQ(ToolbarProblems(lookup_widget(window, "toolbar1")), std::vector<std::string>());
  EXPECT_EQ(ToolWindowProblems(program.program.State()), std::vector<std::string>());

  gtk_menu_item_activate(GTK_MENU_ITEM(lookup_widget(window, "about1")));
  GtkWidget* about = program.program.State().aboutWindow;
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(about) != FALSE; }));
  g_usleep(50000);
  ProcessPendingEvents();
  EXPECT_TRUE(SaveWindowPicture(about, "about"));
}

}  // namespace
