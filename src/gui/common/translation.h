// Captions, titles and messages of the windows go through _() so that xgettext finds them and
// the text domain "tarvik" translates them; the text itself when there is no translation.
#pragma once

#ifndef GETTEXT_PACKAGE
#define GETTEXT_PACKAGE "tarvik"
#endif
#include <glib/gi18n-lib.h>
