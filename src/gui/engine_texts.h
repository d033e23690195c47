// The fixed English texts the layers below the window compose (the status line's summary,
// the plots' titles, axis labels and legends), shown in the user's language. File names and
// files keep the English texts.
#pragma once

#include <string>

// text in the user's language: its catalogue entry, a step-series title with its
// " [run N of M]" in the language as well, or text itself when the catalogue has none.
std::string TrvTranslateEngineText(const std::string& text);
