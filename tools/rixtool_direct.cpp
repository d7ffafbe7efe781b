// rixtool direct FILE.mas: the direct export of a section through the trace exporter.
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/export/TraceExport.h"
#include "tools/RixtoolCommand.h"

#include <iostream>
#include <string>

// Runs the direct export of one section and prints what the trace exporter recorded. The handler
// reads the whole file, takes the format from its text, sets up the exporter with that format and
// the text, runs the export, and only then asks for the report. It returns 2 for a wrong argument
// count, 1 when the file can't be read or the export reports failure, and 0 once the report is
// printed.
static rixtool::Register reg("direct", {"direct FILE.mas",
                                        "print the calls and lines of the direct export of a section",
                                        [](const rixtool::Args& a) {
                                            if (a.size() != 1) {
                                                std::cerr << "usage: rixtool direct FILE.mas\n";
                                                return 2;
                                            }
                                            std::string text;
                                            if (!rixtool::readInputFile(a[0], text, rixtool::kMaxSectionBytes)) return 1;
                                            const tamrin::SectionTextFormat format = tamrin::readSectionFormat(text);
                                            tamrin::TraceExport exporter(format.formatKind);
                                            // Language 1 sets the flag; every other language value
                                            // leaves it 0.
                                            exporter.french = format.language == 1 ? 1 : 0;
                                            exporter.setText(text);
                                            // The argument tells the exporter whether the text
                                            // opens with a format line: 1 if so, 0 if not.
                                            if (!exporter.exportDirect(tamrin::startsWithFormatLine(text) ? 1 : 0)) {
                                                std::cerr << "rixtool direct: " << a[0] << " has no section text\n";
                                                return 1;
                                            }
                                            std::cout << exporter.report();
                                            return 0;
                                        }});
