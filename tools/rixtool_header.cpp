// rixtool header FILE [--type 2] [--french]: the format and header texts of a section file.
#include "store/headers/HeaderReport.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

// Prints the header description of one section file for a chosen type and language. Options and
// the path may come in any order, and the settings start as type 1 and language 0. The file is
// checked against the section size limit first, then described by path, and the result of that
// call picks both the output stream and the exit status.
static rixtool::Register reg("header", {"header FILE [--type 2] [--french]",
                                        "print a section file's format and page-header texts",
                                        [](const rixtool::Args& a) {
                                            std::string path;
                                            int type = 1;
                                            int language = 0;
                                            for (std::size_t i = 0; i < a.size(); ++i) {
                                                // The value is consumed here by stepping i, so it
                                                // isn't taken for the path: in "a.mas --type 2", i
                                                // goes from 1 to 2 and the loop moves on past the
                                                // "2". A value other than "2" gives type 1.
                                                if (a[i] == "--type" && i + 1 < a.size())
                                                    type = a[++i] == "2" ? 2 : 1;
                                                else if (a[i] == "--french")
                                                    language = 1;
                                                else
                                                    path = a[i];
                                            }
                                            if (path.empty()) {
                                                std::cerr << "usage: rixtool header FILE [--type 2] [--french]\n";
                                                return 2;
                                            }
                                            if (!rixtool::checkInputFile(path, rixtool::kMaxSectionBytes)) return 1;
                                            std::string report;
                                            // The report is printed either way: to standard output
                                            // with exit 0 on success, to standard error with exit
                                            // 1 on failure.
                                            const bool ok = tamrin::describeSectionHeader(path, type, language, report);
                                            (ok ? std::cout : std::cerr) << report;
                                            return ok ? 0 : 1;
                                        }});
