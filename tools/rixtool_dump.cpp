// rixtool dump FILE.sgm [fr]: the element tree of a master file, then its
// section bodies laid out as 72-column lines.
#include "master/ParserListing.h"
#include "master/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

static rixtool::Register reg("dump", {"dump FILE.sgm [fr]", "print the element tree of a master and its laid-out lines",
                                      [](const rixtool::Args& a) {
                                          if (a.empty() || a.size() > 2) {
                                              std::cerr << "usage: rixtool dump FILE.sgm [fr]\n";
                                              return 2;
                                          }
                                          std::string sgml;
                                          if (!rixtool::readInputFile(a[0], sgml)) return 1;
                                          tamrin::SGMLParser parser;
                                          parser.log().setSink([](std::string_view l) { std::cerr << l << "\n"; });
                                          auto root = tamrin::testing::readDocument(parser, sgml);
                                          if (!root) return 1;
                                          for (const auto& line : tamrin::listTree(*root)) std::cout << line << "\n";
                                          const int language = a.size() == 2 && a[1] == "fr" ? 1 : 0;
                                          const auto lines = tamrin::testing::convertLines(parser, sgml, language);
                                          std::cout << "\n" << tamrin::testing::goldenText(lines);
                                          return 0;
                                      }});
