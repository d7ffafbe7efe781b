/*
 * Moves the List of Contents options, the number suffix and two embedded texts between the project
 * and plain values that a dialog can edit. load fills the values, chooseFile puts a new file's
 * bytes in a buffer without touching the project, and apply writes back. The header changes go
 * first under one lock; saveBuffer then stores a buffered text as a new section under a lock of
 * its own and retires the section it replaces. Index 0 is the top text and 1 the bottom one in
 * texts, kMaxBytes and kKinds alike.
 */
#include "shell/sheets/ProjectPPListOfContents.h"

#include "platform/CodePage1252.h"
#include "platform/DecimalText.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/FileUtils.h"
#include "shell/sheets/SheetLock.h"
#include "store/project/LocNumberSuffix.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <cstdio>
#include <cstring>

namespace tamrin {

namespace {

// Section kinds by text index: the top text is stored as kind 1, the bottom text as kind 2.
constexpr std::int32_t kKinds[2] = {1, 2};
constexpr int kSourceType = 9;
constexpr int kLevel = 12;

// Pads with zeros to three places, so 7 gives "007"; a longer number is not cut.
std::string threeDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3.3d", n);
    return buf;
}

// strnlen stops at the end of the array, so a suffix that fills it needs no closing zero.
std::string storedSuffix(const ProjectHeader& h)
{
    return std::string(h.locSuffix.data(), strnlen(h.locSuffix.data(), h.locSuffix.size()));
}

std::string inLanguage(const std::string& english, const std::string& french)
{
    return interfaceLanguage() == French ? utf8ToAnsi(french) : english;
}

} // namespace

void ProjectPPListOfContents::load(RixPIO& store, int slot, int numberForm)
{
    const ProjectHeader& h = *store.slot(slot).header;
    for (int bit = 0; bit < 5; ++bit)
        options[static_cast<std::size_t>(bit)] = (h.locFlags >> bit) & 1;
    for (int i = 0; i < 2; ++i) {
        EmbeddedText& t = texts[static_cast<std::size_t>(i)];
        t = {};
        t.code = store.findSectionOfKind(slot, kKinds[i]);
        if (isNoSection(t.code))
            continue;
        // A section whose text cannot be read still keeps its code; just the shown name stays
        // empty.
        std::string name;
        if (store.readStoredText(t.code, RixPIO::kReadTextOnly, FormatSettings::makeDefault(), &name, nullptr,
                                 nullptr) == err::Ok)
            t.name = name;
    }
    // A stored suffix that reads as 0 is shown as 111 when numberForm is 0 or at least 3; with -1,
    // 1 or 2 it is shown as 000.
    int n = locSuffixNumber(storedSuffix(h));
    if (n == 0 && (numberForm == 0 || numberForm >= 3))
        n = 111;
    suffix = threeDigits(n);
}

std::string ProjectPPListOfContents::chooseFile(int which, const std::string& path)
{
    EmbeddedText& t = texts[static_cast<std::size_t>(which)];
    const std::size_t limit = kMaxBytes[static_cast<std::size_t>(which)];
    // The earlier choice goes before the read, so after a failed read saveBuffer finds no buffer
    // and leaves the project's text alone, though the name already shows the new path.
    t.buffer.reset();
    t.name = std::string(trimTrailingBlanks(path));
    std::string bytes;
    // One byte past the limit tells a file that is too long.
    if (readFileIntoBuffer(path, bytes, limit + 1) != err::Ok)
        return inLanguage("Warning: The file could not be read!", "Attention : le fichier n'a pas pu être lu !");
    std::string warning;
    if (bytes.size() > limit) {
        bytes.resize(limit);
        warning = inLanguage("Warning: The file is longer than " + decimalText(static_cast<long long>(limit)) +
                                 " bytes; only its first " + decimalText(static_cast<long long>(limit)) +
                                 " bytes are kept!",
                             "Attention : le fichier dépasse " + decimalText(static_cast<long long>(limit)) +
                                 " octets ; seuls ses " + decimalText(static_cast<long long>(limit)) +
                                 " premiers octets sont gardés !");
    } else if (bytes.empty()) {
        warning = inLanguage("Warning: File is empty!", "Attention : le fichier est vide !");
    }
    // An empty file still sets the buffer, to an empty string, and saveBuffer goes by whether a
    // buffer exists, not by its length.
    t.buffer = std::move(bytes);
    return warning;
}

// Blanks around the number are allowed, signs are not: " 12 " passes, while "", "-1" and "1234"
// fail.
bool ProjectPPListOfContents::suffixValid() const
{
    const std::string_view text = trimBlanks(suffix);
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void ProjectPPListOfContents::apply(SheetContext& context)
{
    ProjectHeader& h = *context.store.slot(context.slot).header;
    {
        // A refused header lock ends apply before the texts too. The block closes so that this
        // lock's scope is over when saveBuffer asks for its own.
        SheetLock lock(context, cmd::PrjPropLoc);
        if (!lock.take(CommandLockKind::Header))
            return;
        for (int bit : {0, 2, 1, 3, 4}) {
            const bool on = options[static_cast<std::size_t>(bit)] != 0;
            // Just a bit that differs is traced and written, so unchanged options do not mark the
            // project modified. With flags 5, clearing bit 2 gives 1.
            if (((h.locFlags >> bit) & 1) != (on ? 1 : 0)) {
                ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
                h.locFlags = static_cast<std::uint8_t>(on ? h.locFlags | (1u << bit) : h.locFlags & ~(1u << bit));
                markProjectModified(context);
            }
        }
        if (suffixValid())
            setLOCNumberSuffix(context.store, context.slot, threeDigits(locSuffixNumber(suffix)));
    }
    for (int which : {kTop, kBottom}) {
        const StoreError rc = saveBuffer(context, which);
        if (rc == err::TooManyGroups)
            notifier().show(Severity::Warning, loadString(213));
        else if (rc != err::Ok)
            notifier().show(Severity::Warning, "Error: Creating new file of data! rc=" + decimalText(rc) + ".");
    }
}

StoreError ProjectPPListOfContents::saveBuffer(SheetContext& context, int which)
{
    EmbeddedText& t = texts[static_cast<std::size_t>(which)];
    if (!t.buffer)
        return err::Ok;
    RixPIO& store = context.store;
    const codenum old = store.findSectionOfKind(context.slot, kKinds[which]);
    // The same name and bytes as stored make no new section. If the old text cannot be read, the
    // two count as different and the new one is added.
    if (!isNoSection(old)) {
        std::string name, text;
        if (store.readStoredText(old, RixPIO::kReadTextOnly, FormatSettings::makeDefault(), &name, &text, nullptr) ==
                err::Ok &&
            name == t.name && text == *t.buffer)
            return err::Ok;
    }
    codenum fresh = kNoSection;
    {
        SheetLock lock(context, cmd::LocImbedFile);
        if (!lock.take(CommandLockKind::Sections))
            return err::LockNotHeld;
        SectionEntry entry;
        entry.kind = kKinds[which];
        entry.sourceType = kSourceType;
        entry.level = kLevel;
        const StoreError rc = store.addSectionBuffer(context.slot, entry, t.name, fresh, *t.buffer, false, nullptr, 0);
        // A failed add leaves the text the project had.
        if (rc != err::Ok)
            return rc;
    }
    if (!isNoSection(old)) {
        // Two results come out: rc from the call around the removal, retired from the removal
        // itself. The message gives rc when both failed.
        StoreError retired = err::Ok;
        const StoreError rc =
            store.changeSectionProperties(old, cmd::RetireFile, [&] { retired = store.remSection(old, kLevel); });
        // The new text is in; an old one left in place is said, not lost.
        if (rc != err::Ok || retired != err::Ok)
            notifier().show(Severity::Warning, "ProjectPPListOfContents::saveBuffer - The earlier embedded file "
                                               "could not be retired, rc=" +
                                                   decimalText(rc != err::Ok ? rc : retired) + ".");
    }
    t.code = fresh;
    if (store.autoSaves(context.slot)) {
        // The text is already in the store here, so a failed auto-save is shown but the result
        // stays Ok.
        const StoreError rc = store.autoSaveSection(fresh, kNoSection);
        if (rc != err::Ok)
            notifier().show(Severity::Warning,
                            "ProjectPPListOfContents::saveBuffer - Error auto-saving the List of Contents imbedded "
                            "file, rc=" + decimalText(rc) + ".");
    }
    return err::Ok;
}

} // namespace tamrin
