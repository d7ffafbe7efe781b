// SGML section headers are read through the master parser's header pass.
#include "store/headers/HDRUtils.h"

#include "master/layout/MasterFamilyTitle.h"
#include "master/parser/SGMLParser.h"
#include "platform/AppSingletons.h"
#include "platform/FixedField.h"

#include <memory>

namespace tamrin {

bool HDRUtils::readSgmlHeader(const std::string& path, std::string_view text)
{
    // The application's one parser when it has been made; a tool or a test
    // without one gets its own for this read.
    std::unique_ptr<SGMLParser> own;
    SGMLParser* parser = appSingleton<SGMLParser>();
    if (!parser) {
        own = std::make_unique<SGMLParser>();
        parser = own.get();
    }
    if (!path.empty()) {
        parser->openFile(path);
        parser->readFileHeader(0);
    } else {
        parser->setInputBuffer(text.data(), text.size());
        parser->readBufferHeader();
    }
    const SectionHeaderFields& fields = parser->header();
    const int familyLines = layoutType == 2 ? 2 : 3;
    switch (language) {
    case 0:
        copyToField(texts.projectNameEnglish, masterFamilyTitle(false, familyLines, kHeaderLineMark));
        copyToField(texts.sectionTitleEnglish, fieldText(fields.englishTitle));
        break;
    case 1:
        copyToField(texts.projectNameFrench, masterFamilyTitle(true, familyLines, kHeaderLineMark));
        copyToField(texts.sectionTitleFrench, fieldText(fields.frenchTitle));
        break;
    default:
        copyToField(texts.sectionTitleEnglish, fieldText(fields.englishTitle));
        copyToField(texts.projectNameEnglish, fieldText(fields.frenchTitle));
        break;
    }
    copyToField(texts.sectionNumber, fieldText(fields.number));
    copyToField(texts.pageText, "Page 1");
    copyToField(texts.date, fieldText(fields.issueDate));
    headerLoaded = 1;
    return true;
}

} // namespace tamrin
