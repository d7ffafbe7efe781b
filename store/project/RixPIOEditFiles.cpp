// Working files: a section handed to the outside editor as a line-format file
// in the process's private temporary folder.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

#include "platform/PrivateTemp.h"
#include "sectiontext/util/FileUtils.h"

#include <cstdio>
#include <unistd.h>

namespace tamrin {

namespace {

// A section file key that reads well at the front of a file name: five
// characters led by a digit, 'A'-'G' or 'Z', or 6, 8 or 10 digits led by 0-4.
bool keyNamesFile(std::string_view key)
{
    const bool restAreDigits = key.size() > 1 && key.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if (key.size() == 5) {
        const char c = key[0];
        return ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'G') || c == 'Z') && restAreDigits;
    }
    if (key.size() == 6 || key.size() == 8 || key.size() == 10)
        return key[0] >= '0' && key[0] <= '4' && restAreDigits;
    return false;
}

} // namespace

bool RixPIOCore::isWorkingFileInUse(const std::string& path) const
{
    for (int n = 1; n <= kSlots; ++n) {
        if (!isSlotInUse(n) || !slot(n).sections)
            continue;
        const SectionTable& t = *slot(n).sections;
        for (int g = 1; g <= t.loadedGroups; ++g) {
            const auto& rt = t.runtime[static_cast<std::size_t>(g - 1)];
            if (!rt)
                continue;
            for (const OpenSection& open : rt->open)
                if (open.textIsWorkingFile && open.text && *open.text == path)
                    return true;
        }
    }
    return false;
}

StoreError RixPIOCore::editSectionText(codenum code, const FormatSettings& format, int numberFormat, std::string& text,
                                   std::unique_ptr<HdrLayout>& mergedLayout)
{
    mergedLayout.reset();
    const SectionRecord& r = getSectionRecord(code);
    FormatSettings f = format;
    if (r.entry.attributeMask & sectionattr::kMarkContents) {
        if (!(f.auxFlags & FormatSettings::kAuxChanged))
            f.auxFlags = 0;
        f.auxFlags |= FormatSettings::kAuxBlankMarks;
    }
    const bool structured = r.entry.isMasterDerived();
    const int mode = structured ? kReadConverted : kReadWhole;
    if (const StoreError e =
            readStoredText(code, mode, f, nullptr, &text, nullptr, StructuredRead{0, numberFormat, nullptr}))
        return e;
    if (projectHeaderDiffers(code, true)) {
        // The editor shows the project's header; the layout it used goes with
        // the edit, so the new version keeps it.
        HdrLayout used;
        if (withProjectHeader(code, text, structured ? 0 : r.entry.sourceType, r.entry.level, used))
            mergedLayout = std::make_unique<HdrLayout>(used);
    }
    return err::Ok;
}

StoreError RixPIOCore::writeSectionEditData(codenum code, const std::string& path, const FormatSettings& format,
                                        int numberFormat)
{
    if (!isSlotInUse(codeSlot(code)))
        return err::BadSlot;
    std::string text;
    std::unique_ptr<HdrLayout> merged;
    if (const StoreError e = editSectionText(code, format, numberFormat, text, merged))
        return e;
    OpenSection& open = openState(code);
    if (!(open.textIsWorkingFile && open.text && *open.text == path))
        return writeBufferToFile(path, text, openflag::modeCreate | openflag::modeWrite);
    // The edit's own working file is written in place, the editor may hold
    // it, and only while it is still the file made.
    if (const WorkingFileProblem problem = rewriteWorkingFile(path, open.workingFile, text); problem.code)
        return reportWorkingFile(path, problem, "it was not written.");
    // The edit goes on with the layout the file now shows.
    if (merged)
        open.layout = std::move(merged);
    return err::Ok;
}

StoreError RixPIOCore::createSectionEditFile(codenum code, std::string& path, int language, int numberFormat)
{
    path.clear();
    if (const StoreError e = checkClosedWithText(code))
        return e;
    OpenSection& open = openState(code);

    const FormatSettings format = effectiveSectionFormat(code, language);
    open.format = std::make_unique<FormatSettings>(format);
    std::string text;
    std::unique_ptr<HdrLayout> merged;
    if (const StoreError e = editSectionText(code, format, numberFormat, text, merged))
        return e;

    // Made exclusively under a fresh name, so an edit never takes over (or
    // deletes) a file another project or program has; the key stays readable.
    const std::string key = sectionFileKey(code, false);
    const std::string prefix = keyNamesFile(key) ? key + "_" : "RIX";
    if (privateTempFolder().empty())
        return err::NoTempName;
    TempFile file;
    for (int attempt = 0; attempt < 8; ++attempt) {
        file = workingFileMaker_(prefix, ".spd");
        if (file.path.empty())
            return err::OpenFailed;
        if (!isWorkingFileInUse(file.path))
            break;
        // A name another section still records (its file gone): never share it.
        ::close(file.fd);
        removeFile(file.path);
        file = TempFile{};
    }
    if (file.path.empty())
        return err::NoTempName;
    // A working file is scratch handed to the editor: written through the
    // descriptor that made it, with no need to reach the disk first.
    const FileIdentity made = identityOf(file.fd);
    FILE* out = ::fdopen(file.fd, "wb");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool closed = out ? std::fclose(out) == 0 : ::close(file.fd) == 0;
    if (!written || !closed) {
        removeFile(file.path);
        return err::WriteFailed;
    }
    open.layout = std::move(merged);
    open.text = file.path;
    open.textIsWorkingFile = true;
    open.workingFile = made;
    open.length = 0;
    open.name.reset();
    // Until the edit is taken back or given up the file holds the user's work.
    keepAtExit(file.path);
    writeRecoveryNote(code, file.path);
    path = file.path;
    return err::Ok;
}

} // namespace tamrin
