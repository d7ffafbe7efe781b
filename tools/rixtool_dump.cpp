// rixtool dump FILE.sgm [fr]: the element tree of a master file, then its
// section bodies laid out as 72-column lines.
#include "master/ParserListing.h"
#include "master/SGMLParser.h"
#include "master/testing/SectionBodyHarness.h"
#include "tools/RixtoolCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>

static rixtool::Register reg("dump", {"dump FILE.sgm [fr]", "print the element tree of a master and its laid-out lines",
                                      [](const rixtool::Args& a) {
                                          if (a.empty() || a.size() > 2) {
                                              std::cerr << "usage: rixtool dump FILE.sgm [fr]\n";
                                              return 2;
                                          }
                                          std::ifstream in(a[0], std::ios::binary);
                                          if (!in) {
                                              std::cerr << "rixtool: cannot read '" << a[0] << "'\n";
                                              return 1;
                                          }
                                          const std::string sgml{std::istreambuf_iterator<char>(in), {}};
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
