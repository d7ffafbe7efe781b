#pragma once
// The run that rixtool's master subcommands share: arguments FILE.sgm [fr],
// the master read, the parser's warnings on standard error (each kind once,
// with a count of its repeats), the conversion with the caller's request, and
// the exit status: 1 when the master could not be converted, or not whole
// (text lost, nothing converted, cut short).
#include "master/driver/ParseDriver.h"
#include "master/parser/ParserWarnings.h"
#include "master/parser/SGMLParser.h"
#include "tools/RixtoolCommand.h"

#include <functional>
#include <iostream>
#include <string>

namespace rixtool {

// How the master reaches the parser: read whole into memory, or read from
// its file piece by piece (the memory a run needs then stays the same
// however large the master).
enum class MasterInput { Whole, Streamed };

inline int runMasterConversion(const Args& a, const std::string& command, tamrin::ProcessRequest request,
                               const std::function<void()>& print, MasterInput input = MasterInput::Whole)
{
    if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "fr")) {
        std::cerr << "usage: rixtool " << command << " FILE.sgm [fr]\n";
        return 2;
    }
    std::string sgml;
    tamrin::SGMLParser parser;
    tamrin::WarningSummary warnings(std::cerr);
    parser.log().setSink(warnings.sink());
    if (input == MasterInput::Streamed) {
        if (!checkInputFile(a[0])) return 1;
        parser.openFile(a[0]);
    } else {
        if (!readInputFile(a[0], sgml)) return 1;
        parser.setInputBuffer(sgml.data(), sgml.size());
    }
    tamrin::ProcessReport report;
    request.language = a.size() == 2 ? 1 : 0;
    request.report = &report;
    const int status =
        input == MasterInput::Streamed ? tamrin::processFile(parser, request) : tamrin::processBuffer(parser, request);
    warnings.summarise();
    if (status == tamrin::kProcessFailed) {
        std::cerr << "rixtool: cannot convert '" << a[0] << "'\n";
        return 1;
    }
    print();
    if (!report.complete()) {
        std::cerr << "rixtool: '" << a[0] << "' was not converted whole (see the warnings above)\n";
        return 1;
    }
    return std::cout ? 0 : 1;
}

} // namespace rixtool
