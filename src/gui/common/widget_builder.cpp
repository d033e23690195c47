/*
 * Builds the controls of a window, mostly at fixed pixel positions. New controls pass through
 * Named, which registers them under the builder's top-level window and shows them; Put adds the
 * position and size request, and most of the control methods end in it. Captions are also tied to
 * their controls for accessibility, and the name set there is what refusal messages about typed
 * numbers quote. A control has to exist before its caption, because the caption takes its default
 * name from it.
 */
#include "gui/common/widget_builder.h"

#include <algorithm>

#include "gui/common/translation.h"
#include "gui/common/widget_lookup.h"

void TrvTieCaption(GtkWidget* caption, GtkWidget* control, const char* text) {
  AtkObject* controlAccessible = gtk_widget_get_accessible(control);
  AtkObject* captionAccessible = gtk_widget_get_accessible(caption);
  // A label used as a control keeps its own text as accessible name, so a changing value is still
  // read out; only the relations below link it to the caption.
  if (!GTK_IS_LABEL(control)) {
    // Two-line captions read as one phrase.
    std::string name = text;
    for (char& c : name) {
      if (c == '\n') c = ' ';
    }
    atk_object_set_name(controlAccessible, name.c_str());
  }
  // The relation is entered on both sides, since ATK does not add the reverse one by itself.
  atk_object_add_relationship(controlAccessible, ATK_RELATION_LABELLED_BY, captionAccessible);
  atk_object_add_relationship(captionAccessible, ATK_RELATION_LABEL_FOR, controlAccessible);
}

std::string TrvCaptionName(const std::string& controlName) {
  return "lbl_" + controlName;
}

GtkWidget* TrvWidgetBuilder::Named(const char* name, GtkWidget* widget) {
  TrvRegisterWidget(toplevel_, widget, name);
  gtk_widget_show(widget);
  return widget;
}

GtkToolItem* TrvWidgetBuilder::ToolButton(GtkWidget* toolbar, const char* name, const char* stockId,
                                          const char* label) {
  GtkToolItem* item = gtk_tool_button_new_from_stock(stockId);
  // Without a label the button keeps the stock item's text. An important item shows its label
  // beside the icon when the toolbar style is horizontal text and icons.
  if (label != nullptr) {
    gtk_tool_button_set_label(GTK_TOOL_BUTTON(item), label);
    gtk_tool_item_set_is_important(item, TRUE);
  }
  Named(name, GTK_WIDGET(item));
  // Position -1 appends, so the order of the calls is the order on the toolbar.
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
  return item;
}

GtkToolItem* TrvWidgetBuilder::IconToolButton(GtkWidget* toolbar, const char* name,
                                              const char* stockId, const char* caption) {
  GtkWidget* icon = gtk_image_new_from_stock(stockId, GTK_ICON_SIZE_LARGE_TOOLBAR);
  // Named shows only the tool item, so the icon needs its own call to become visible.
  gtk_widget_show(icon);
  GtkToolItem* item = gtk_tool_button_new(icon, caption);
  Named(name, GTK_WIDGET(item));
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
  return item;
}

void TrvWidgetBuilder::ToolSeparator(GtkWidget* toolbar, const char* name) {
  GtkToolItem* item = gtk_separator_tool_item_new();
  Named(name, GTK_WIDGET(item));
  gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
}

GtkWidget* TrvWidgetBuilder::Put(GtkWidget* fixed, const char* name, GtkWidget* widget, int x,
                                 int y, int width, int height) {
  Named(name, widget);
  gtk_fixed_put(GTK_FIXED(fixed), widget, x, y);
  // A width or height of -1 leaves that side to the widget's natural size.
  gtk_widget_set_size_request(widget, width, height);
  return widget;
}

GtkWidget* TrvWidgetBuilder::Caption(GtkWidget* fixed, GtkWidget* control, const char* text, int x,
                                     int y, int width, int height, const char* name) {
  // GTK answers with the type name for a control that has no name, so the control should be named
  // before it gets a caption. A control named "gain" gets the caption "lbl_gain"; pass name when
  // one control needs a second caption.
  const std::string captionName =
      name != nullptr ? name : TrvCaptionName(gtk_widget_get_name(control));
  GtkWidget* caption = Label(fixed, captionName.c_str(), text, x, y, width, height);
  TrvTieCaption(caption, control, text);
  return caption;
}

GtkWidget* TrvWidgetBuilder::Label(GtkWidget* fixed, const char* name, const char* text, int x,
                                   int y, int width, int height) {
  GtkWidget* label = gtk_label_new(text);
  // Wrapping lets a long caption use its given height; TrvFitToText turns it off again for the
  // labels it widens.
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  return Put(fixed, name, label, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::Entry(GtkWidget* fixed, const char* name, int x, int y, int width,
                                   int height, const char* text) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), text);
  return Put(fixed, name, entry, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::Combo(GtkWidget* fixed, const char* name, int x, int y, int width,
                                   int height, const std::vector<const char*>& entries) {
  // A list offers its entries only: typed text would be no choice at all.
  GtkWidget* combo = gtk_combo_box_text_new();
  // Entries keep the order of the vector, so an entry's index in the list is its index there. No
  // entry is selected yet.
  for (const char* entry : entries)
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), entry);
  return Put(fixed, name, combo, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::Spin(GtkWidget* fixed, const char* name, int x, int y, int width,
                                  int height, const TrvSpinRange& range) {
  // The page step equals the single step. The page size must stay 0, because an adjustment's
  // reachable maximum is its upper bound less the page size.
  GtkObject* adjustment =
      gtk_adjustment_new(range.value, range.lower, range.upper, range.step, range.step, 0);
  GtkWidget* spin = gtk_spin_button_new(GTK_ADJUSTMENT(adjustment), 1, range.digits);
  // TrvReadTypedSpin switches this mode and snapping off again, so it has to be called after the
  // button is built.
  gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), TRUE);
  gtk_spin_button_set_snap_to_ticks(GTK_SPIN_BUTTON(spin), range.snapToTicks);
  gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(spin), FALSE);
  return Put(fixed, name, spin, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::Button(GtkWidget* fixed, const char* name, int x, int y, int width,
                                    int height, const char* caption) {
  return Put(fixed, name, gtk_button_new_with_mnemonic(caption), x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::IconButton(GtkWidget* fixed, const char* name, int x, int y, int width,
                                        int height, const char* stockId, const char* caption) {
  GtkWidget* button = gtk_button_new();
  // Scale 0 keeps the icon and text at their natural size in the middle of the button instead of
  // stretching them over it.
  GtkWidget* alignment = gtk_alignment_new(0.5, 0.5, 0, 0);
  GtkWidget* box = gtk_hbox_new(FALSE, 2);
  GtkWidget* image = gtk_image_new_from_stock(stockId, GTK_ICON_SIZE_BUTTON);
  GtkWidget* label = gtk_label_new_with_mnemonic(caption);
  // The label sits inside nested containers, so its mnemonic has to be pointed at the button
  // explicitly.
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), button);
  gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(alignment), box);
  gtk_container_add(GTK_CONTAINER(button), alignment);
  // Put shows the button alone; the containers, image and label inside it are shown here.
  gtk_widget_show_all(alignment);
  // The stock image would otherwise be read as the button's name.
  std::string accessibleName = caption;
  // Every underscore is removed, not just the mnemonic's: "_Open" is read as "Open".
  accessibleName.erase(std::remove(accessibleName.begin(), accessibleName.end(), '_'),
                       accessibleName.end());
  atk_object_set_name(gtk_widget_get_accessible(button), accessibleName.c_str());
  return Put(fixed, name, button, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::Check(GtkWidget* fixed, const char* name, int x, int y, int width,
                                   int height, const char* caption, bool active) {
  GtkWidget* check = gtk_check_button_new_with_mnemonic(caption);
  // Set before the caller can connect a handler, so the initial state triggers no "toggled"
  // callback.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), active);
  return Put(fixed, name, check, x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::HSeparator(GtkWidget* fixed, const char* name, int x, int y, int width,
                                        int height) {
  return Put(fixed, name, gtk_hseparator_new(), x, y, width, height);
}

GtkWidget* TrvWidgetBuilder::VSeparator(GtkWidget* fixed, const char* name, int x, int y, int width,
                                        int height) {
  return Put(fixed, name, gtk_vseparator_new(), x, y, width, height);
}

// Returns the inner fixed container, into which the controls go, and hands the frame back through
// frame, which must not be null. The frame has no parent yet; the caller places it.
GtkWidget* TrvWidgetBuilder::SettingsFrame(const char* frameName, const char* title,
                                           const char* fixedName, GtkWidget** frame) {
  *frame = Named(frameName, gtk_frame_new(nullptr));
  gtk_frame_set_shadow_type(GTK_FRAME(*frame), GTK_SHADOW_NONE);
  GtkWidget* alignment = gtk_alignment_new(0.5, 0.5, 1, 1);
  // The 12 pixels on the left indent the contents under the bold title.
  gtk_alignment_set_padding(GTK_ALIGNMENT(alignment), 0, 0, 12, 0);
  gtk_widget_show(alignment);
  gtk_container_add(GTK_CONTAINER(*frame), alignment);
  GtkWidget* fixed = Named(fixedName, gtk_fixed_new());
  gtk_container_add(GTK_CONTAINER(alignment), fixed);
  GtkWidget* titleLabel = gtk_label_new(nullptr);
  // Escaping keeps a title with "&" or "<" from breaking the markup.
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", title);
  gtk_label_set_markup(GTK_LABEL(titleLabel), markup);
  g_free(markup);
  gtk_widget_show(titleLabel);
  gtk_frame_set_label_widget(GTK_FRAME(*frame), titleLabel);
  return fixed;
}

// Draws a transfer function as numerator, bar and denominator, with one caption for both parts.
// The two labels hold the text "label" until they are set.
void TrvWidgetBuilder::Fraction(GtkWidget* fixed, const char* numeratorName, const char* barName,
                                const char* denominatorName, int x, int y, const char* caption,
                                int captionX, int captionY, int captionWidth, int captionHeight,
                                int hsX, int hsY) {
  GtkWidget* numerator = Put(fixed, numeratorName, gtk_label_new("label"), x, y, 160, 16);
  // The line is drawn in the middle of its 16-pixel box. For x 100 and y 40 the box starts at 92,
  // 48, so the line lies near 56, where the numerator ends and the denominator begins, and reaches
  // 8 pixels past them on each side.
  HSeparator(fixed, barName, x - 8, y + 8, 176, 16);
  GtkWidget* denominator = Put(fixed, denominatorName, gtk_label_new("label"), x, y + 16, 160, 16);
  GtkWidget* captionLabel =
      Caption(fixed, numerator, caption, captionX, captionY, captionWidth, captionHeight);
  // Caption has tied the label to the numerator only; this adds the denominator.
  TrvTieCaption(captionLabel, denominator, caption);
  Label(fixed, ("lblHs_" + std::string(numeratorName)).c_str(), _("H(s) = "), hsX, hsY);
}

// Nests the tree in an inner scrolled window, that in a viewport, and that in the outer scrolled
// window, which alone gets a position and size. The tree is returned without model or columns; the
// other three are reachable by their registered names.
GtkWidget* TrvWidgetBuilder::NestedTreeView(GtkWidget* fixed, const char* treeName,
                                            const char* outerName, const char* viewportName,
                                            const char* innerName, int x, int y, int width,
                                            int height) {
  GtkWidget* outer =
      Put(fixed, outerName, gtk_scrolled_window_new(nullptr, nullptr), x, y, width, height);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(outer), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  // A scrolled window cannot scroll a plain child by itself, so the viewport stands between the
  // two.
  GtkWidget* viewport = Named(viewportName, gtk_viewport_new(nullptr, nullptr));
  gtk_container_add(GTK_CONTAINER(outer), viewport);
  GtkWidget* inner = Named(innerName, gtk_scrolled_window_new(nullptr, nullptr));
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(inner), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(viewport), inner);
  GtkWidget* tree = Named(treeName, gtk_tree_view_new());
  gtk_container_add(GTK_CONTAINER(inner), tree);
  return tree;
}
