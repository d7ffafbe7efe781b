#pragma once
// Which indent row of the line format a section is read with, from its
// paragraph format: 1 for the narrow layouts, 0 for everything else.
namespace tamrin {

struct FormatSettings;

int sectionFormatKind(const FormatSettings& settings);

} // namespace tamrin
