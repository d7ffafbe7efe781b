#pragma once
// How the section-entry dialogs' records become a stored SectionEntry, and
// back: an external section (number, title, outside file) and a link to
// another project.
#include "projectview/adding/ExternalSectionSpec.h"
#include "store/file/SectionEntry.h"

#include <string>
#include <string_view>

namespace tamrin {

// Writes the spec into the entry; 0 when the entry did not change, else 1.
int applySpecToEntry(SectionEntry& entry, const ExternalSectionSpec& spec);

// A fresh spec from a stored external entry; storedPath is the outside
// file's path as the store keeps it (kinds 2 and 3).
void specFromEntry(ExternalSectionSpec& spec, const SectionEntry& entry, const std::string& storedPath);

// Writes the link record into a link entry; 0 when unchanged, else 1.
int applyLinkToEntry(SectionEntry& entry, const ProjectLinkSpec& link);

// A zeroed entry of the given kind, source type and level.
SectionEntry makeEntry(int kind, int sourceType, int level);

// The file name without folder and extension, at most 47 characters, into
// the entry's name field. '\\' counts as a folder separator.
void setFileNameField(SectionEntry& entry, std::string_view path);

// The file's modification time (local) as the entry's date stamp; false
// when it cannot be read (the stamp is then left alone).
bool setDateStampFromFile(SectionEntry& entry, const std::string& path);

} // namespace tamrin
