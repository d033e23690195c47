/*
 * Defines the tags that delimit the sections and tables of an experiment file, with the name of
 * each section for messages.
 */
#include "experiment/file_sections.h"

const TrvFileSection kTrvGeneralSection = {"<GS>", "<NGS>", "general settings"};
const TrvFileSection kTrvSystemSection = {"<SS>", "<NSS>", "system settings"};
const TrvFileSection kTrvForcingSection = {"<FFS>", "<NFFS>", "forcing-function settings"};
const TrvFileSection kTrvInputSection = {"<IS>", "<NIS>", "input settings"};
const TrvFileSection kTrvOutputSection = {"<OS>", "<NOS>", "output settings"};

// Must follow the order in which TrvExperimentSettings::ToString writes the sections.
const TrvFileSection* const kTrvFileSections[kTrvFileSectionCount] = {
    &kTrvGeneralSection, &kTrvSystemSection, &kTrvForcingSection, &kTrvInputSection,
    &kTrvOutputSection};

const char kTrvTableOpen[] = "<MAT>";
const char kTrvTableClose[] = "<NMAT>";
