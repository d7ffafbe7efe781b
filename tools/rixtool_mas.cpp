// rixtool mas FILE.sgm [fr]: a master file converted to the stored line text
// of its sections, written to standard output byte for byte.
#include "master/ParseDriver.h"
#include "master/SGMLParser.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

static rixtool::Register reg("mas", {"mas FILE.sgm [fr]", "convert a master file to section line text (.mas)",
                                     [](const rixtool::Args& a) {
                                         if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "fr")) {
                                             std::cerr << "usage: rixtool mas FILE.sgm [fr]\n";
                                             return 2;
                                         }
                                         std::string sgml;
                                         if (!rixtool::readInputFile(a[0], sgml)) return 1;
                                         tamrin::SGMLParser parser;
                                         parser.setInputBuffer(sgml.data(), sgml.size());
                                         std::string out;
                                         tamrin::ProcessRequest request;
                                         request.language = a.size() == 2 ? 1 : 0;
                                         request.output = &out;
                                         if (tamrin::processBuffer(parser, request) == tamrin::kProcessFailed) {
                                             std::cerr << "rixtool: cannot convert '" << a[0] << "'\n";
                                             return 1;
                                         }
                                         std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
                                         return std::cout ? 0 : 1;
                                     }});
