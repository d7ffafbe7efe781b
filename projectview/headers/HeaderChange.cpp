/*
 * Applies a header change or resize to a whole project by storing a new version of each section
 * whose sourceType is 0. A text change runs begin, setText and applyChange, with the texts
 * gathered in pending_; a resize needs no texts and calls applyResize at once. Both end in apply,
 * which opens, merges and closes one section after another between beginCheckpoint and
 * commitCheckpoint, then auto-saves, reassigns parent codes and refreshes the views. Sections
 * stored before an error are kept.
 */
#include "projectview/headers/HeaderChange.h"

#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "projectview/headers/HeaderCommandRules.h"
#include "platform/StoreError.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/undo/ViewRefresher.h"

namespace tamrin {

namespace {

constexpr std::uint8_t kChangedMark = 0x01;
constexpr std::uint8_t kResizedMark = 0x02;
constexpr std::uint16_t kExplicitWidth = FormatSettings::kWidthFixed;

void warn(const std::string& text) { notifier().show(Severity::Warning, text); }


} // namespace

codenum HeaderChange::Result::successorOf(codenum code) const
{
    for (const auto& [older, newer] : versions)
        if (older == code)
            return newer;
    return code;
}

HeaderChange::HeaderChange(RixPIO& store, ChkPoint* checkpoints, int slot)
    : store_(store), checkpoints_(checkpoints), slot_(slot)
{
}

int HeaderChange::countOpenSections() const
{
    // An unused slot has nothing to walk, so it gets the go-ahead value 1 as well.
    if (!store_.isSlotInUse(slot_))
        return 1;
    int open = 0;
    const SectAttrFilter filter = SectAttrFilter::all();
    for (codenum c = store_.findFirstSection(slot_, true, filter); !isNoSection(c);
         c = store_.findNextSection(c, true, filter))
        if (store_.isSectionOpen(c))
            ++open;
    if (open == 0)
        return 1;
    warn(formatMessage(loadString(260), {std::to_string(open)}));
    return 0;
}

void HeaderChange::begin()
{
    pending_.emplace();
    pending_->clear();
    pending_->language = 0;
}

// Each known text is stored even if unchanged; only its bit in setBits tells a changed one apart,
// so that bit must follow the changed argument. Codes other than 1, 5 and 6, and calls before
// begin, have no effect.
void HeaderChange::setText(int code, std::string_view text, bool changed)
{
    if (!pending_)
        return;
    // The window's texts are ANSI; the header engine works in OEM bytes.
    const std::string oem = codePages().ansiToOemText(text);
    switch (code) {
    case 1:
        pending_->setProjectName(oem, false);
        if (changed)
            pending_->setBits |= HdrTexts::ProjectNameSet;
        break;
    case 5:
        pending_->setDateText(oem);
        if (changed)
            pending_->setBits |= HdrTexts::DateSet;
        break;
    case 6:
        pending_->setSecondProjectLine(oem);
        if (changed)
            pending_->setBits |= HdrTexts::SecondProjectLineSet;
        break;
    default: break;
    }
}

// The filter and the sourceType test have to match the loop in apply, because this count sizes its
// code arrays and is given to beginCheckpoint.
int HeaderChange::sectionsToChange() const
{
    int count = 0;
    const SectAttrFilter filter = SectAttrFilter::all();
    for (codenum c = store_.findFirstSection(slot_, true, filter); !isNoSection(c);
         c = store_.findNextSection(c, true, filter))
        if (store_.getSectionRecord(c).entry.sourceType == 0)
            ++count;
    return count;
}

bool HeaderChange::mergeHeader(codenum code, const HdrTexts* texts, bool resize)
{
    return store_.mergeProjectHeaderIntoSection(code, texts, 9, 12, nullptr, resize);
}

HeaderChange::Result HeaderChange::applyChange(ViewRefresher* views)
{
    if (!pending_)
        return {};
    const HdrTexts texts = *pending_;
    Result result = apply(false, &texts, views);
    // The texts are dropped after a failed apply too, so another attempt must start again from
    // begin.
    pending_.reset();
    return result;
}

HeaderChange::Result HeaderChange::applyResize(ViewRefresher* views) { return apply(true, nullptr, views); }

HeaderChange::Result HeaderChange::apply(bool resize, const HdrTexts* texts, ViewRefresher* views)
{
    Result result;
    if (!store_.isSlotInUse(slot_))
        return result;
    const CommandId id = resize ? cmd::HeaderResize : cmd::HeaderChange;
    const std::string label = resize ? "PFileViewers::resizeHeader::" : "PFileViewers::changeHeader::";
    // Another command holding the project: nothing is touched.
    if (checkpoints_ && checkpoints_->heldCommand(slot_) != 0) {
        warn(projectBusyText());
        result.failed = true;
        return result;
    }
    const int candidates = sectionsToChange();
    // Without a ChkPoint the position is -1, which also skips the commit below.
    const int position = checkpoints_ ? checkpoints_->beginCheckpoint(slot_, id, candidates) : -1;
    CodenumArray oldCodes(static_cast<std::size_t>(candidates));
    CodenumArray newCodes(static_cast<std::size_t>(candidates));
    codenum firstNew = kNoSection;
    std::string failure;
    const SectAttrFilter filter = SectAttrFilter::all();
    for (codenum c = store_.findFirstSection(slot_, true, filter); !isNoSection(c) && failure.empty();
         c = store_.findNextSection(c, true, filter)) {
        // New versions are appended after the walked ones: they end the walk.
        if (!isNoSection(firstNew) && c >= firstNew)
            break;
        if (store_.getSectionRecord(c).entry.sourceType != 0)
            continue;
        const std::string number = store_.getSectionNumberText(c);
        if (const StoreError rc = store_.ZopenSection(c, 0, false, 0, false, false, nullptr, !resize)) {
            failure = formatMessage(loadString(160), {std::to_string(rc), label + "ZopenSection::" + number});
            break;
        }
        // A failed merge costs just this section: it is reset and the walk goes on, without
        // setting failed. Only if the reset fails as well is failure filled, and the loop
        // condition then ends the walk.
        if (!mergeHeader(c, texts, resize)) {
            warn(formatMessage(loadString(160), {"FAILURE", label + "mergeProjectHeaderIntoSection::" + number}));
            if (const StoreError rc = store_.resetSection(c))
                failure = formatMessage(loadString(160), {std::to_string(rc), label + "resetSection::" + number});
            continue;
        }
        // For a text change the width flag is raised on the open format before closeSection runs
        // and lowered again once it succeeds; a resize leaves it untouched.
        if (!resize)
            if (FormatSettings* format = store_.openSectionFormat(c))
                format->width |= kExplicitWidth;
        StoreError rc = err::Ok;
        codenum fresh = kNoSection;
        bool refused = false;
        {
            // The lock is taken anew for each section and ends with this block, so the resets
            // below run without it. fresh is used only if the close succeeded.
            const CommandLock lock(checkpoints_, slot_, id, CommandLockKind::Sections);
            refused = !lock.granted();
            if (!refused) {
                rc = store_.closeSection(c, fresh, false, resize);
                if (rc == err::Ok) {
                    SectionRecord& record = store_.getSectionRecord(fresh);
                    // Exactly one of the two marks stays and the other bits survive: a mask of
                    // 0x05 becomes 0x06 after a resize and remains 0x05 after a text change.
                    record.entry.attributeMask = static_cast<std::uint8_t>(
                        (record.entry.attributeMask & ~(kChangedMark | kResizedMark)) |
                        (resize ? kResizedMark : kChangedMark));
                    store_.markSectionChanged(fresh);
                }
            }
        }
        // The open text is given up after a refusal or failure, which is what the user is told.
        if (refused) {
            (void)store_.resetSection(c);
            failure = projectBusyText();
            break;
        }
        if (rc != err::Ok) {
            (void)store_.resetSection(c);
            failure = rc == err::TooManyGroups
                          ? loadString(213)
                          : formatMessage(loadString(160), {std::to_string(rc), label + "closeSection::" + number});
            break;
        }
        if (!resize)
            if (FormatSettings* format = store_.openSectionFormat(c))
                format->width &= static_cast<std::uint16_t>(~kExplicitWidth);
        oldCodes.add(c);
        newCodes.add(fresh);
        result.versions.emplace_back(c, fresh);
        ++result.stored;
        // The first new code is enough, since later versions are appended behind it: reaching it
        // means the original sections are done.
        if (isNoSection(firstNew))
            firstNew = fresh;
    }
    // The checkpoint counts what was stored, so one Undo takes exactly that back.
    if (checkpoints_ && position >= 0)
        checkpoints_->commitCheckpoint(slot_, position, result.stored);
    // What was stored before a failure is saved like the rest, then the failure told.
    if (result.stored > 0 && store_.autoSaves(slot_)) {
        const std::string what = resize ? "Resize-ing Header " : "Change Header ";
        // An auto-save error is told but leaves failed as it was; the new versions are already
        // stored by then.
        if (const StoreError rc = store_.autoSaveSections(joined(newCodes, oldCodes), true, true))
            warn("PFileViewers: Error auto-saving " + what + "sections, rc=" + std::to_string(rc) + ".");
    }
    if (!failure.empty()) {
        result.failed = true;
        warn(failure);
    }
    (void)store_.reassignParentCodes(slot_); // the slot is in use: cannot fail
    // Views are refreshed last, after the parent codes are reassigned, so they do not draw from a
    // half-finished state; views may be null.
    if (result.stored > 0 && views)
        views->refreshViews(true, 0);
    return result;
}

} // namespace tamrin
