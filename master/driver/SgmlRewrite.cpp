#include "master/driver/SgmlRewrite.h"

#include "master/driver/ParseDriver.h"
#include "master/parser/SGMLParser.h"

namespace tamrin {

namespace {

// Drops laid-out lines and answers yes only to the SGML writer query.
int sgmlModeCallback(int code, const AttrCell*, int, int, int)
{
    if (code >= 'n') return code == query::SgmlWriter ? 1 : 0;
    return 1;
}

} // namespace

int rewriteBufferAsSgml(SGMLParser& parser, std::string& out, TitleCapitals* capitals, ProcessReport* report)
{
    out.clear();
    if (!parser.bufferMode()) return kProcessFailed;
    if (!parser.startInput()) {
        parser.closeInputs();
        return kProcessFailed;
    }
    SgmlWriter writer(parser);
    ParseDriver driver(parser);
    // A range no section number falls outside: bytes compare unsigned.
    driver.addSelection({1, "", std::string(8, '\xFF')});
    ParseRun run;
    run.callback = sgmlModeCallback;
    run.layoutMatter = false;
    run.sgml = &writer;
    run.sgmlCapitals = capitals;
    driver.processDocument(run);
    parser.closeInputs();
    if (report) *report = driver.report();
    out = std::string(kSgmlDoctype) + writer.text() + "\n";
    return 0;
}

} // namespace tamrin
