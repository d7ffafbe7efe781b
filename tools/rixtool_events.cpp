// rixtool events FILE.sgm: the master parser's event stream of a master file.
#include "master/driver/ParserListing.h"
#include "master/parser/SGMLParser.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

// Parses one master file and prints the parser's events, one to a line, on standard output. The
// parser is given its log sink first, then the file, then started; the events are listed before
// the inputs are closed. Log lines and errors go to standard error, so the event list can be
// redirected by itself.
static rixtool::Register reg("events", {"events FILE.sgm", "print the master parser's element events (text, start, end)",
                                        [](const rixtool::Args& a) {
                                            if (a.size() != 1) {
                                                std::cerr << "usage: rixtool events FILE.sgm\n";
                                                return 2;
                                            }
                                            if (!rixtool::checkInputFile(a[0])) return 1;
                                            tamrin::SGMLParser parser;
                                            // Set before the file is opened, so that anything
                                            // logged from opening onwards reaches standard error.
                                            parser.log().setSink([](std::string_view l) { std::cerr << l << "\n"; });
                                            parser.openFile(a[0]);
                                            // Input that can't be started ends the command with 1
                                            // before any event is printed.
                                            if (!parser.startInput()) {
                                                std::cerr << "rixtool: cannot read '" << a[0] << "'\n";
                                                return 1;
                                            }
                                            for (const auto& line : tamrin::listEvents(parser)) std::cout << line << "\n";
                                            parser.closeInputs();
                                            return 0;
                                        }});
