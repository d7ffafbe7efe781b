// The Word export preferences copied into an export's options.
#include "sectiontext/export/SectionExportOptions.h"
#include "store/settings/SYSIO.h"

namespace tamrin {

// Overwrites the options from the preferences, turning any nonzero switch into exactly 1.
void SectionExportOptions::fromSettings(const SystemSettings& s)
{
    auto on = [](int value) { return value ? 1 : 0; };
    cscPageLayout = on(s.DefaultWordExportCSCPageLayout);
    // Three-way code that relies on cscPageLayout being set just above: 0 with the page layout
    // off, whatever the format says, otherwise 1 for format 0 and 2 for any other format.
    cscLayout = !cscPageLayout ? 0 : s.DefaultWordExportCSCLayoutFormat ? 2 : 1;
    headerFormat = on(s.DefaultWordExportHeaderFormat);
    headerBold = on(s.DefaultWordExportHeaderFormatBold);
    headerUppercase = on(s.DefaultWordExportHeaderFormatUppercase);
    // Two switches packed as bits, 2 for the line above and 1 for the line below: both on, as in
    // the built-in defaults, gives 3, and above alone gives 2.
    headerLines = (s.DefaultWordExportHeaderFormatLineAbove ? 2 : 0) | (s.DefaultWordExportHeaderFormatLineBelow ? 1 : 0);
    partNameBold = on(s.DefaultWordExportPartNameBold);
    partNameUnderlined = on(s.DefaultWordExportPartNameUnderlined);
    articleBold = on(s.DefaultWordExportArticleBold);
    articleUnderlined = on(s.DefaultWordExportArticleUnderlined);
    articleUppercase = on(s.DefaultWordExportArticleUppercase);
    specNoteBold = on(s.DefaultWordExportSpecNoteBold);
    specNoteUnderlined = on(s.DefaultWordExportSpecNoteUnderlined);
    specNoteHidden = on(s.DefaultWordExportSpecNoteHidden);
    sendEndOfSection = on(s.DefaultWordExportSendEndOfSection);
    sendEndOfSectionBold = on(s.DefaultWordExportSendEndOfSectionBold);
    doubleSidedMargins = on(s.DefaultWordExportDoubleSidedMargins);
}

} // namespace tamrin
