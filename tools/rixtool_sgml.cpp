// rixtool sgml FILE.sgm [rep] [clean]: a master written back as SGML to
// standard output, with the engineer and empty-option rewrite rules when
// asked; the rules' run log and the parser's warnings go to standard error,
// and a master that lost text or held nothing to write exits 1.
#include "master/driver/ParseDriver.h"
#include "master/parser/ParserWarnings.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/SgmlRewrite.h"
#include "tools/RixtoolCommand.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int rewriteMaster(const rixtool::Args& a)
{
    int flags = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "rep") flags |= tamrin::ParserOptionFlags::RepEngineer;
        else if (a[i] == "clean") flags |= tamrin::ParserOptionFlags::CleanOption;
        else flags = -1;
    }
    if (a.empty() || flags < 0) {
        std::cerr << "usage: rixtool sgml FILE.sgm [rep] [clean]\n";
        return 2;
    }
    std::string sgml;
    if (!rixtool::readInputFile(a[0], sgml)) return 1;
    tamrin::SGMLParser parser;
    tamrin::WarningSummary warnings(std::cerr);
    parser.log().setSink(warnings.sink());
    std::vector<std::string> log;
    parser.setOptionFlags(flags);
    parser.setRunLog(&log);
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    tamrin::ProcessReport report;
    const int status = tamrin::rewriteBufferAsSgml(parser, out, nullptr, &report);
    warnings.summarise();
    if (status == tamrin::kProcessFailed) {
        std::cerr << "rixtool: cannot rewrite '" << a[0] << "'\n";
        return 1;
    }
    for (const std::string& line : log) std::cerr << line << "\n";
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!report.complete()) {
        std::cerr << "rixtool: '" << a[0] << "' was not written back whole (see the warnings above)\n";
        return 1;
    }
    return std::cout ? 0 : 1;
}

} // namespace

static rixtool::Register reg("sgml", {"sgml FILE.sgm [rep] [clean]",
                                      "write a master's sections back as SGML, with the option rewrite rules",
                                      rewriteMaster});
