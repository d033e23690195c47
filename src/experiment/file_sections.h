// The tags of the experiment file: each settings section between its opening and closing
// tag, and each table inside a section between the table tags. The writer, the reader and
// the damage check of a loaded file all use these.
#pragma once

struct TrvFileSection {
  const char* open;   // "<GS>"
  const char* close;  // "<NGS>"
  const char* name;   // "general settings", as messages name the section
};

extern const TrvFileSection kTrvGeneralSection;
extern const TrvFileSection kTrvSystemSection;
extern const TrvFileSection kTrvForcingSection;
extern const TrvFileSection kTrvInputSection;
extern const TrvFileSection kTrvOutputSection;

// The sections in file order.
constexpr int kTrvFileSectionCount = 5;
extern const TrvFileSection* const kTrvFileSections[kTrvFileSectionCount];

extern const char kTrvTableOpen[];   // "<MAT>"
extern const char kTrvTableClose[];  // "<NMAT>"
