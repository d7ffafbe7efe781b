#include "shell/bridge/EdiIntrf.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/editing/EditorValues.h"
#include "sectiontext/headers/HdrLayout.h"
#include "shell/bridge/EditorBridgeLinks.h"
#include "store/project/EditRequest.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include "shell/bridge/SaveRefusalText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace tamrin {

namespace {

constexpr int kDefaultWidth = 660;

// Records whose callbacks may still come: a callback naming any other
// pointer (a session already gone) is dropped.
std::set<const EDIIntrf*>& liveSessions()
{
    static std::set<const EDIIntrf*> sessions;
    return sessions;
}

template <std::size_t N>
void copyText(char (&field)[N], std::string_view text)
{
    copyToField(field, text.substr(0, text.find('\0')));
}

bool tabTableIs(const FormatSettings& f, int spacing, int firstStop)
{
    if (f.indent != 0 || f.spacing != spacing || f.tabAttributes[0] != 17)
        return false;
    for (std::size_t i = 0; i < 8; ++i)
        if (f.tabStops[i] != firstStop + 5 * static_cast<int>(i))
            return false;
    return std::all_of(f.tabAttributes.begin() + 1, f.tabAttributes.begin() + 8, [](std::uint8_t b) { return b == 0; });
}

void writeLayout(std::uint8_t (&out)[EDIIFACE_HDRLAYOUT_SIZE], const HdrLayout& layout)
{
    ByteWriter writer(std::span<std::uint8_t>(out, sizeof out));
    layout.write(writer);
}

} // namespace

int paragraphFormatFlag(const FormatSettings& format)
{
    if (tabTableIs(format, 3, 22))
        return 0;
    if (tabTableIs(format, 2, 5))
        return 1;
    return format.tabStops[0] <= 5 ? 1 : 0;
}

void initEdiIFace(EdiIFace& r)
{
    std::memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.version = EDIIFACE_VERSION;
    r.command = EDI_COMMAND_OPEN;
    r.pageWidth = kDefaultWidth;
    r.showIconBar = 1;
    r.topLine = 1;
    r.constantOne = 1;
    writeLayout(r.headerLayout, HdrLayout::makeDefault());
}

void fillEdiIFace(EdiIFace& r, RixPIO& store, const SYSIO& settings, codenum code, int command,
                  const EditRequest* request)
{
    const int slot = codeSlot(code);
    const ProjectHeader& header = *store.slot(slot).header;
    r.showIconBar = settings.settings.EditShowIconBar;
    r.topLine = (header.flagsSet & 0x04) && (header.flagValues & 0x04) ? 1 : 0;
    r.margins[0] = header.margins[0];
    r.margins[1] = header.margins[2];
    r.margins[2] = header.margins[1];
    r.margins[3] = header.margins[3];
    copyText(r.projectPath, store.projectPath(slot));
    copyText(r.pdfPath, store.projectPath(slot));
    r.suppressRepaginate = (request && request->suppressRepaginate) || settings.settings.SuppressRepaginateOnSave ? 1 : 0;
    r.command = static_cast<std::uint16_t>(command == 0 ? EDI_COMMAND_OPEN : command);
    r.codenum = code;
    r.suppressReformat = request ? request->suppressReformat : 0;
    r.alignPartNames = request && r.command == EDI_COMMAND_OPEN ? request->alignPartNames : 0;
    r.alignArticleTitles = request && r.command == EDI_COMMAND_OPEN ? request->alignArticleTitles : 0;
    if (isNoSection(code) || !store.isValidCode(code))
        return;

    const SectionRecord& record = store.getSectionRecord(code);
    r.paraFormat = paragraphFormatFlag(record.format);
    const OpenSection& open = store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)];
    std::string working;
    if (open.textIsWorkingFile && open.text)
        working = *open.text;
    else if (request)
        working = request->seriesPath;
    copyText(r.workingPath, working);
    if (request && request->writePdf && !working.empty()) {
        // A batch's PDF is the writer's: it goes to the documents folder, not
        // beside the print file in the program's own temporary folder.
        std::string folder = settings.folders.documentsFolder;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (folder.empty())
            folder = std::filesystem::path(working).parent_path().string();
        copyText(r.pdfPath, folder + "/" + std::string(request->pdfNameText()) + ".pdf");
    }
    const auto& name = record.entry.name;
    copyText(r.sectionName, std::string_view(name.data(), name.size()));

    int width = record.format.width & FormatSettings::kWidthMask;
    if ((header.format.flags & FormatSettings::kOverrideWidth) && !(record.format.flags & FormatSettings::kOverrideWidth))
        width = header.format.width & FormatSettings::kWidthMask;
    r.pageWidth = width > 0 ? width : kDefaultWidth;
    const HdrLayout* layout = store.openSectionHdrLayout(code);
    writeLayout(r.headerLayout, layout ? *layout : record.layout);
}

EDIIntrf::EDIIntrf(MainFrameLink& frame) : frame_(frame) { liveSessions().insert(this); }

EDIIntrf::~EDIIntrf() { liveSessions().erase(this); }

EDIIntrf* EDIIntrf::live(void* user)
{
    auto* self = static_cast<EDIIntrf*>(user);
    return EditorLibrary::instance().acceptsCallbacks() && liveSessions().count(self) ? self : nullptr;
}

void EDIIntrf::onClose(void* user, int section)
{
    if (EDIIntrf* self = live(user))
        self->frame_.editorClosed(static_cast<codenum>(section & 0xFFFF));
}

void EDIIntrf::onSecond(void*, int) {}

void EDIIntrf::onAdvise(void* user, int section, int code, int count, int value, int extra)
{
    // This form of the report takes no answer; a failure is told to the user where it happens.
    if (EDIIntrf* self = live(user))
        (void)self->frame_.editorAdvise(static_cast<codenum>(section & 0xFFFF), static_cast<AdviseCode>(code),
                                  packEditorValues(value, count, extra),
                                  code == static_cast<int>(AdviseCode::PrintingComplete));
}

int EDIIntrf::onAdviseResult(void* user, int section, int code, int count, int value, int extra, char* reason,
                             int reasonSize)
{
    EDIIntrf* self = live(user);
    const StoreError rc =
        self ? self->frame_.editorAdvise(static_cast<codenum>(section & 0xFFFF), static_cast<AdviseCode>(code),
                                         packEditorValues(value, count, extra),
                                         code == static_cast<int>(AdviseCode::PrintingComplete))
             : err::SectionNotOpen;
    if (rc != err::Ok && reason && reasonSize > 0)
        std::snprintf(reason, static_cast<std::size_t>(reasonSize), "%s", saveRefusalText(rc).c_str());
    return rc == err::Ok ? 0 : 1;
}

bool EDIIntrf::closeInLibrary()
{
    if (!record_)
        return false;
    const EdiIFace record = *record_;
    return EditorLibrary::instance().closeSection(record);
}

void EDIIntrf::createRecord(codenum code, const std::string& dataPath)
{
    record_ = std::make_unique<EdiIFace>();
    initEdiIFace(*record_);
    record_->codenum = code;
    copyText(record_->dataPath, dataPath);
    record_->user = this;
    record_->onClose = &EDIIntrf::onClose;
    record_->onSecond = &EDIIntrf::onSecond;
    record_->onAdvise = &EDIIntrf::onAdvise;
    record_->onAdviseResult = &EDIIntrf::onAdviseResult;
    mixinCode = code;
}

void EDIIntrf::deleteRecord() { record_.reset(); }

EditorLibrary::Result EDIIntrf::openInLibrary(RixPIO& store, const SYSIO& settings, int command,
                                              const EditRequest* request)
{
    if (!record_)
        createRecord(mixinCode, mixinDataPath);
    request_ = request;
    fillEdiIFace(*record_, store, settings, mixinCode, command, request);
    record_->language = interfaceLanguage() == French ? EDI_LANGUAGE_FRENCH : EDI_LANGUAGE_ENGLISH;
    if (request && request->suppressReformat)
        suppressReformat = true;
    if (request && request->sendBackPageCount)
        sendBackPageCount = true;
    if (settings.debugTrace)
        log().write("--- OPEN SECTION with Scrivo --- codenum = " + std::to_string(mixinCode));
    return EditorLibrary::instance().open(*record_);
}

} // namespace tamrin
