// Every name the main window's layout gives, with the kind of widget the handlers treat it
// as: written out apart from the builders, so that a test sees a name a builder lost.
#pragma once

#include <gtk/gtk.h>

#include <vector>

struct NamedKind {
  const char* name;
  GType (*type)();
};

const std::vector<NamedKind>& LayoutNames();
