/*
 * Opens one section through the store, copies its line text and fills a SearchedSection with what
 * its header and records give. The steps run in a fixed order: open and copy, the optional
 * find-text test, the header, then the record list, so a text that cannot match stops early. The
 * copy must be taken before resetSection drops the open text. closeRewriteCheckpoint serves the
 * rewrites that go on to store new versions, and ends the undo step around them.
 */
#include "projectview/rewrites/SearchedSection.h"

#include "platform/FixedField.h"
#include "projectview/list/SectionListRules.h"
#include "projectview/reports/ReportSections.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

namespace tamrin {

std::string openSectionText(RixPIO& store, codenum code)
{
    // Items in a codenum count from 1, the open table from 0.
    const auto& open = store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)];
    return open.text && !open.textIsWorkingFile ? *open.text : std::string();
}

void closeRewriteCheckpoint(ChkPoint& checkpoints, int slot, int position, int stored)
{
    // A negative position means there is no checkpoint to end, so neither call is made.
    if (position < 0)
        return;
    if (stored > 0)
        checkpoints.commitCheckpoint(slot, position, stored);
    else
        checkpoints.discardCheckpoint(slot);
}

StoreError openSearchedSection(RixPIO& store, codenum code, int language, bool converted, bool keepOpen,
                               SearchedSection& out, const FindTextSettings* mayHold,
                               std::unique_ptr<MyMetaList>* keptList)
{
    const SectionRecord record = store.getSectionRecord(code);
    if (const StoreError rc = store.ZopenSection(code, language == 1 ? 1 : 0, converted, 0, false, false, nullptr, false))
        return rc;
    out.text = openSectionText(store, code);
    if (!keepOpen)
        (void)store.resetSection(code); // the copy is all the search needs
    out.french = formatIsFrench(record.format);
    // A text that cannot hold what is looked for needs neither its header nor its records.
    if (mayHold && !CompileMetaDataStrings::sectionMayHold(out.text, *mayHold))
        return err::Ok;
    HDRUtils engine;
    prepareHeaderEngine(engine, 2, record.layout);
    if (!engine.parseSectionHeader({}, out.text, sectionformat::LineFormat, false, false)) {
        // Without keepOpen the section was already released above, so only a kept one is released
        // here.
        if (keepOpen)
            (void)store.resetSection(code);
        return kHeaderUnreadable;
    }
    const bool headerFrench = engine.language == 1;
    out.title = codePages().oemToAnsiText(
        fieldText(headerFrench ? engine.texts.sectionTitleFrench : engine.texts.sectionTitleEnglish));
    out.number = engine.sectionNumberText();
    const SectionTextFormat format = readSectionFormat(out.text);
    DocExportMeta builder(format.formatKind);
    builder.setText(out.text);
    // The caller's list is moved out only now, after the header parsed, so an earlier return
    // leaves it with the caller. A kept list comes back even when no records are built, since it
    // was recycled first.
    const bool kept = keptList && *keptList;
    if (kept) {
        out.list = std::move(*keptList);
        out.list->recycleRecords();
        out.list->formatKind = format.formatKind;
        builder.borrowMetaList(*out.list);
        builder.keepAttributes = false;
    } else {
        builder.createMetaList(format.formatKind);
    }
    builder.stateFlag = language == 1 ? 1 : 0;
    // A text without a section leaves the list empty.
    if (builder.buildMetaList(startsWithFormatLine(out.text) ? 1 : 0)) {
        if (!kept)
            out.list = builder.takeMetaList();
    } else if (!kept) {
        out.list = std::make_unique<MyMetaList>(format.formatKind);
    }
    return err::Ok;
}

} // namespace tamrin
