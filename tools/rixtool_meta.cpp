// rixtool meta FILE.mas: the meta list of a stored section text.
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/MetaListDump.h"
#include "tools/RixtoolCommand.h"

#include <iostream>
#include <string>

// Builds the meta list of one section file and prints its dump on standard output. The text is
// read whole, within the section size limit, before the list is made from it. Exit status is 2 for
// a wrong argument count, 1 for a file that can't be read or gives no list, and 0 otherwise.
static rixtool::Register reg("meta", {"meta FILE.mas", "print the meta list of a section in the line format",
                                      [](const rixtool::Args& a) {
                                          if (a.size() != 1) {
                                              std::cerr << "usage: rixtool meta FILE.mas\n";
                                              return 2;
                                          }
                                          std::string text;
                                          if (!rixtool::readInputFile(a[0], text, rixtool::kMaxSectionBytes)) return 1;
                                          const auto list = tamrin::buildSectionMetaList(text);
                                          // An empty result must be caught here, because the dump
                                          // below dereferences the list.
                                          if (!list) {
                                              std::cerr << "rixtool meta: " << a[0] << " has no section text\n";
                                              return 1;
                                          }
                                          std::cout << tamrin::dumpMetaList(*list);
                                          return 0;
                                      }});
