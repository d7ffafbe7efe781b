/*
 * Builds and serves the section list of one project slot as a Qt table model, and fills the
 * section tree in the same pass. refreshViews is the centre: it settles the view options, has
 * populate count the sections and append rows, then sorts them and restores the current row and
 * selection. Rows are rebuilt from the store and never patched, so row numbers last only until the
 * next refresh, while section codes are what the model carries across it. Header edits arrive
 * through a callback and are gathered into one HeaderChange before they are applied.
 */
#include "projectview/list/PFileViewers.h"

#include "platform/CodePage1252Qt.h"
#include "projectview/headers/HeaderChange.h"
#include "projectview/headers/HeaderContent.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "projectview/list/ListHeaderWindow.h"
#include "store/undo/ChkPoint.h"
#include "projectview/list/SectionQueries.h"
#include "projectview/list/SectionTreeModel.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "store/file/EntryAttributes.h"
#include "store/settings/SYSIO.h"
#include "store/project/SectionEntryText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tamrin {

namespace {

constexpr int kCounterDivisions = 7;
constexpr int kCounterStructured = 6;
constexpr int kCounterExternal = 8;
constexpr int kCounterLeftOut = 9;
constexpr int kCounterTempLoc = 10;
constexpr int kCounterInvalid = 11;
constexpr std::uint8_t kOrdinaryMarker = 0x3F;
constexpr std::uint8_t kExternalMarker = 0x39;
constexpr std::uint8_t kExternalByDivisionMarker = 0x79;

// The stored fields have a fixed size and may fill it without a terminator, so the length is
// bounded by the field.
std::string fieldText(const char* data, std::size_t size) { return {data, strnlen(data, size)}; }

// Keeps the low 12 bits at a fixed width, so comparing the texts orders them as numbers: 0x25
// gives "025", which sorts before "100".
std::string hex3(unsigned v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 8) & 15], kDigits[(v >> 4) & 15], kDigits[v & 15]};
}

// Column-5 text as a five-digit number, so pages sort 9 before 10.
std::string numericKey(const std::string& text)
{
    // Text without a leading number leaves v at 0, so a blank page cell sorts equal to "0".
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    std::string out(5, '0');
    for (int i = 4; i >= 0 && v > 0; --i, v /= 10)
        out[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    return out;
}

} // namespace

PFileViewers::PFileViewers(RixPIO& store, SYSIO& settings, DivisionTitles* titles, QObject* parent)
    : QAbstractTableModel(parent), store_(store), settings_(settings), titles_(titles),
      french_(settings.uiLanguage == 1), rowOfLocal_(4096, -1)
{
    // The stored order has a ninth entry for a column the list does not have;
    // an order that does not place the list's own columns is not used.
    std::array<bool, kListColumns> seen{};
    bool valid = true;
    for (int i = 0; i < kListColumns && valid; ++i) {
        const int c = settings.settings.FileListColumnOrderIndices[i];
        valid = c >= 0 && c < kListColumns && !seen[static_cast<std::size_t>(c)];
        if (valid)
            seen[static_cast<std::size_t>(c)] = true;
        columnOrder_[static_cast<std::size_t>(i)] = c;
    }
    // The loop above may have stopped halfway with a bad index already copied, so the whole order
    // is replaced, not only the rest.
    if (!valid)
        for (int i = 0; i < kListColumns; ++i)
            columnOrder_[static_cast<std::size_t>(i)] = i;
    savedColumnOrder_ = columnOrder_;
}

PFileViewers::~PFileViewers()
{
    // Only an order that differs from the one taken at construction is written back. The ninth
    // entry gets its own index, which keeps the stored array a full permutation.
    if (columnOrder_ != savedColumnOrder_) {
        int* stored = settings_.settings.FileListColumnOrderIndices;
        std::copy(columnOrder_.begin(), columnOrder_.end(), stored);
        stored[kListColumns] = kListColumns;
    }
    // The header window must not read a model that is gone.
    if (headerWindow_)
        headerWindow_->attachListModel(nullptr);
}

void PFileViewers::setColumnOrder(const ColumnOrder& order)
{
    // An order is a permutation exactly when its sorted copy reads 0, 1, 2 and so on; any other
    // leaves the present order in place.
    ColumnOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kListColumns; ++i)
        if (sorted[static_cast<std::size_t>(i)] != i)
            return;
    columnOrder_ = order;
}

bool PFileViewers::trackListToTree() const { return settings_.settings.TrackListToTree != 0; }

bool PFileViewers::selectTreeItem(codenum code)
{
    if (isNoSection(code) || !tree_ || !treeSelection_)
        return false;
    const QModelIndex node = tree_->indexOf(code);
    if (!node.isValid())
        return false;
    // The flag stays up through both the selection change and the signal, so slots that run
    // directly from either can see that the list, not the user, moved the tree.
    selectingTree_ = true;
    treeSelection_->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    emit treeItemSelected(node);
    selectingTree_ = false;
    return true;
}

void PFileViewers::attachHeaderWindow(ListHeaderWindow* window)
{
    if (headerWindow_ && headerWindow_ != window) {
        // The editor's owner callback holds a pointer to this model, so it is taken away before
        // the old window is let go.
        if (HeaderLayoutModel* editor = headerWindow_->headerLayoutModel())
            editor->setOwner({});
        headerWindow_->attachListModel(nullptr);
    }
    headerWindow_ = window;
    if (!window)
        return;
    window->attachListModel(this);
    if (HeaderLayoutModel* editor = window->headerLayoutModel())
        editor->setOwner([this](const std::string& text, std::uint32_t word) { return headerWindowCallback(text, word); });
}

bool PFileViewers::drawAHeader(codenum code)
{
    // Cleared first, so each early return leaves no section tied to the header, and a later edit
    // cannot select the successor of a section drawn before.
    headerSection_ = kNoSection;
    HeaderLayoutModel* editor = headerWindow_ ? headerWindow_->headerLayoutModel() : nullptr;
    if (isNoSection(code) || !editor || !store_.isValidCode(code))
        return false;
    HeaderContent content;
    if (!readHeaderContent(store_, settings_, code, content))
        return false;
    // Header items count from 1, the content cells from 0.
    for (int item = 1; item <= 6; ++item)
        editor->setCellText(item, content.cells[static_cast<std::size_t>(item - 1)]);
    headerWindow_->headerContentChanged();
    // Sections of another source type are still drawn, but changeHeader will not follow them to a
    // successor.
    if (store_.getSectionRecord(code).entry.sourceType == 0)
        headerSection_ = code;
    return true;
}

int PFileViewers::headerWindowCallback(const std::string& text, std::uint32_t codeWord)
{
    // The word packs the code in its low 16 bits and the changed flag in the next 8: 0x00010003
    // splits into code 3 with the flag set. The count of open sections is returned only for
    // MayEdit; the other codes answer 1.
    const int code = static_cast<int>(codeWord & 0xFFFF);
    if (code == hdrowner::MayEdit)
        return countOpenSections();
    if (code == hdrowner::Resized)
        resizeHeader();
    else
        changeHeader(code, text, ((codeWord >> 16) & 0xFF) != 0);
    return 1;
}

int PFileViewers::countOpenSections() { return HeaderChange(store_, checkpoints(), slot_).countOpenSections(); }

// Expects ChangeBegins, then one call for each text, then ChangeEnds. Texts are only collected
// until the end, when they are applied together; a text or an end without a beginning is ignored,
// and a second beginning discards what was collected.
void PFileViewers::changeHeader(int code, const std::string& text, bool changed)
{
    if (code == hdrowner::ChangeBegins) {
        pendingTexts_ = std::make_unique<HeaderChange>(store_, checkpoints(), slot_);
        pendingTexts_->begin();
        return;
    }
    if (!pendingTexts_)
        return;
    if (code != hdrowner::ChangeEnds) {
        pendingTexts_->setText(code, text, changed);
        return;
    }
    const HeaderChange::Result result = pendingTexts_->applyChange(this);
    pendingTexts_.reset();
    // Applying the change can give the drawn section a newer version. The header and the selection
    // then move to that version, so further edits do not stay with the older one.
    const codenum successor = result.successorOf(headerSection_);
    if (!isNoSection(headerSection_) && successor != headerSection_) {
        drawAHeader(successor);
        selectSection(successor);
    }
}

void PFileViewers::resizeHeader() { HeaderChange(store_, checkpoints(), slot_).applyResize(this); }

// countSections and populate must walk the store with this same filter, otherwise the counters
// would describe other sections than the rows.
SectAttrFilter PFileViewers::listFilter()
{
    SectAttrFilter f;
    f.count = 3;
    f.criteria[1].kind = SectionEntry::kLink;
    f.criteria[2].kind = 3;
    f.criteria[2].type = 5;
    f.criteria[2].level = sectionattr::kLevelExternal;
    f.criteria[2].mask = sectionattr::kExtNumberAndTitle;
    return f;
}

int PFileViewers::total() const
{
    // Counters 0 to 5 hold ordinary sections by language and state. The left-out, temporary
    // contents and invalid counters stay outside the sum because those sections were skipped, and
    // the divisions counter because it counts groups.
    const auto& c = count_.counters;
    return c[0] + c[1] + c[2] + c[3] + c[4] + c[5] + c[kCounterStructured] + c[kCounterExternal];
}

int PFileViewers::capacitySections() const
{
    if (!store_.isSlotInUse(slot_))
        return -1;
    SectionTable& table = *store_.slot(slot_).sections;
    const int groups = table.groupCount;
    if (groups <= 12)
        return -1;
    // Takes the groups before the last as full: 13 groups with 10 sections in the last give 12 *
    // 64 + 10 = 778. Projects of 12 groups or fewer return -1 and get no figure.
    return (groups - 1) * 64 + table.itemCount(groups);
}

std::string PFileViewers::structuredLeftOutText() const
{
    const int n = count_.counters[kCounterLeftOut];
    return n > 999 ? "****" : std::to_string(n);
}

PFileViewers::Count PFileViewers::countSections(const SectAttrFilter& filter, bool skipRetired, bool hideStructured,
                                                bool byDivision)
{
    Count c;
    if (!store_.isSlotInUse(slot_))
        return c;
    // Positions are handed out afresh from 1 in store order, not in the order the rows are later
    // sorted. Clearing them first keeps a section that is now skipped from holding a position of
    // an earlier count.
    store_.clearListPositions(slot_);
    const bool saveOver = settings_.settings.ViewSaveOverSections != 0;
    std::uint16_t position = 0;
    for (codenum code = store_.findFirstSection(slot_, skipRetired, filter); !isNoSection(code);
         code = store_.findNextSection(code, skipRetired, filter)) {
        const SectionRecord& record = store_.getSectionRecord(code);
        const SectionEntry& e = record.entry;
        // The order of these tests decides where a section is counted, since each skip ends its
        // turn: a hidden structured section that is also invalid counts as left out, not as
        // invalid.
        if (e.level == sectionattr::kLevelTempContents) {
            ++c.counters[kCounterTempLoc];
            continue;
        }
        if (e.isMasterDerived() && hideStructured) {
            ++c.counters[kCounterLeftOut];
            continue;
        }
        if (e.level == sectionattr::kLevelInvalid && !saveOver) {
            ++c.counters[kCounterInvalid];
            continue;
        }
        const bool retired = store_.isRetired(code);
        // Retired sections have no say in the number form, so an old long number does not change
        // the titles edition or the column layout.
        if (!retired)
            c.numberForm = std::max(c.numberForm, numberFormOf(e));
        if (byDivision) {
            int& d = c.divisions[static_cast<std::size_t>(divisionIndex(e))];
            // The division is counted only when its first section arrives, so counter 7 ends as
            // the number of divisions that have sections.
            if (d++ == 0)
                ++c.counters[kCounterDivisions];
        }
        store_.setListPosition(code, ++position);
        if (e.isMasterDerived()) {
            ++c.counters[kCounterStructured];
        } else if (e.level == sectionattr::kLevelExternal) {
            ++c.counters[kCounterExternal];
        } else {
            // Each language has three counters: current, current with the contents mark, and
            // retired. Being retired wins over the mark, so a retired French section goes to 3 + 2
            // = 5.
            const int language = formatIsFrench(record.format) ? 3 : 0;
            const int state = retired ? 2 : (e.attributeMask & sectionattr::kMarkContents) ? 1 : 0;
            ++c.counters[static_cast<std::size_t>(language + state)];
        }
    }
    return c;
}

void PFileViewers::refreshViews(bool keepPosition, int sortMode)
{
    // Mode 99 stands for the default order by number.
    sortMode_ = sortMode == 99 ? 0 : sortMode;
    keepPosition_ = keepPosition;
    // Choices made in boxes_ win over the stored settings. Grouping by division holds only in the
    // default order, because separators have no sensible place among rows sorted by another
    // column.
    const ListBoxes boxes = boxes_.value_or(ListBoxes{settings_.settings.ViewSectionListByDivision != 0,
                                                      settings_.settings.ViewRetiredSections != 0, true});
    byDivision_ = sortMode_ == 0 && boxes.byDivision;
    showRetired_ = boxes.showRetired;

    // Views must not read rows while they are rebuilt, so clearing, filling and sorting all happen
    // between beginResetModel and endResetModel.
    beginResetModel();
    rows_.clear();
    std::fill(rowOfLocal_.begin(), rowOfLocal_.end(), -1);
    count_ = {};
    if (store_.isSlotInUse(slot_)) {
        // Without the titles database the division rows go without titles; the list still shows.
        if (byDivision_ && titles_)
            (void)titles_->load(french_ ? 1 : 0, true);
        if (tree_) {
            const auto& name = store_.slot(slot_).header->name;
            tree_->beginRebuild(std::string(name.data(), strnlen(name.data(), name.size())),
                                settings_.projectTree != 0);
        }
        populate(boxes_.has_value() && !boxes.showStructured);
        if (tree_)
            tree_->endRebuild();
        sortRows();
    }
    endResetModel();
    // Compared with the form of the last layout before that is overwritten. The two flags ask for
    // a single relayout and are used up here.
    const bool relayout = count_.numberForm != layoutForm_ || relayoutByDivision_ || relayoutRetired_;
    relayoutByDivision_ = relayoutRetired_ = false;
    layoutForm_ = count_.numberForm;
    // These run after the reset because a model reset empties the attached selection, and because
    // rowOf needs the sorted rows.
    recheckCurrent();
    reselect();
    if (relayout)
        emit columnsNeedRelayout();
    emit refreshed();
}

void PFileViewers::populate(bool hideStructured)
{
    // Counting goes first: its number form picks the titles edition, and its division counts tell
    // addSeparators which separators are needed.
    count_ = countSections(listFilter(), !showRetired_, hideStructured, byDivision_);
    if (titles_)
        titles_->selectEdition(count_.numberForm == 1 ? 0 : 1);
    rows_.reserve(static_cast<std::size_t>(total()) + kDivisionIndexes);
    const SectAttrFilter filter = listFilter();
    const std::string user = tree_ ? settings_.userOnComputer() : std::string();
    const bool saveOver = settings_.settings.ViewSaveOverSections != 0;
    for (codenum code = store_.findFirstSection(slot_, !showRetired_, filter); !isNoSection(code);
         code = store_.findNextSection(code, !showRetired_, filter)) {
        const SectionEntry& e = store_.getSectionRecord(code).entry;
        if (e.level == sectionattr::kLevelTempContents || (e.isMasterDerived() && hideStructured))
            continue;
        // The tree is stricter than the list: links and entries of source type 5 get no node, nor
        // do invalid sections unless save-over sections are shown.
        if (tree_ && (e.level != sectionattr::kLevelInvalid || saveOver) && e.sourceType != 5 &&
            e.kind != SectionEntry::kLink)
            addTreeNodes(code, e, user);
        drawItemAttributes(code, numberText(e), divisionIndex(e));
    }
    if (byDivision_)
        addSeparators();
}

// Appends one row at the end of rows_, either a section or, when code is kNoSection, the separator
// of the given division. Returns false without a row when sectionStateText yields icon 0, which is
// how a section can pass the filter and still not be listed. sortRows must run afterwards to put
// the row in its place.
bool PFileViewers::drawItemAttributes(codenum code, const std::string& numberText, int division)
{
    Row row;
    row.code = code;
    row.cells[0] = numberText;
    const bool separator = isNoSection(code);
    SectionEntry entry;
    FormatSettings format;
    bool open = false;
    bool retired = false;
    bool removed = false;
    int level = kSeparatorLevel;
    if (separator) {
        entry.sourceType = kSeparatorLevel;
        entry.level = kSeparatorLevel;
        if (division != kExternalDivision && titles_) {
            // Divisions 49 to 56 share the title filed under "PB"; the others are looked up by the
            // first two characters of their number.
            const std::string code2 = division >= 49 && division <= 56 ? "PB" : numberText.substr(0, 2);
            std::string title = titles_->upperTitleOf(code2);
            row.cells[7] = title.substr(0, 79);
        }
        row.division = division;
    } else {
        const SectionRecord& record = store_.getSectionRecord(code);
        entry = record.entry;
        format = record.format;
        open = openInEditingDocument(store_, code);
        retired = store_.isRetired(code);
        // Retired with no newer version means the section was removed, not replaced.
        removed = retired && successorCount(store_, code) == 0;
        level = entry.level;
        // A link shows whether its target is loaded: the linked slot must lie in 1 to 8 and be in
        // use. An open or retired link keeps its own level.
        if (entry.kind == SectionEntry::kLink && !open && !retired) {
            const std::uint32_t linked = store_.linkedSlot(code);
            level = linked >= 1 && linked <= 8 && store_.isSlotInUse(static_cast<int>(linked)) ? kOpenLinkLevel
                                                                                                : kClosedLinkLevel;
        }
    }
    const StateText state =
        sectionStateText(level, open, entry, removed, settings_.settings.ViewSaveOverSections != 0, french_);
    if (state.icon == 0)
        return false;
    row.icon = state.icon;
    // The two steps add up, so a retired section in the division view is indented by 2.
    row.indent = (retired ? 1 : 0) + (byDivision_ && !separator ? 1 : 0);
    row.ghosted = retired;
    row.overlay = entry.requiredFlag != 0;
    if (!separator) {
        row.cells[1] = languageLetter(entry, format, french_);
        row.cells[2] = entry.byte56 != 0 && (entry.isMasterDerived() || entry.level == sectionattr::kLevelMaster)
                           ? masterIssueText(entry.byte56)
                           : state.text;
        if (entry.word50 != 0) {
            if (settings_.settings.ShowUserNameOverUserNumber) {
                row.cells[3] = "UserName";
            } else {
                std::string n = std::to_string(entry.word50);
                // Padded to four digits: 37 becomes "0037", while a longer number is left whole.
                row.cells[3] = std::string(n.size() < 4 ? 4 - n.size() : 0, '0') + n;
            }
        }
        if (!entry.date.empty())
            row.cells[4] = std::string(entry.date.dateText()) + "  " + std::string(entry.date.timeText());
        const int pages = entry.legacyByte;
        const bool blankWhenZero = entry.sourceType == 5 || (entry.sourceType == 9 && entry.level == 9);
        if (!entry.isMasterDerived() && !(pages == 0 && blankWhenZero))
            row.cells[5] = std::to_string(pages);
        row.cells[6] = fieldText(entry.approvalDate.data(), entry.approvalDate.size());
        row.cells[7] = fieldText(entry.title.data(), entry.title.size());
        row.master = store_.getMasterCode(code) & 0x0FFF;
        row.base = store_.getBaseCode(code) & 0x0FFF;
        // Only kExternalByDivisionMarker has bit 6 set, and sortRows takes its first key digit
        // from that bit. In the division view external sections therefore sort behind the ordinary
        // ones.
        row.marker = entry.level == sectionattr::kLevelExternal
                         ? (byDivision_ ? kExternalByDivisionMarker : kExternalMarker)
                         : kOrdinaryMarker;
        row.head = chainHead(store_, code);
        row.sectionDivision = division;
        row.plain =
            entry.kind == 0 && !retired && !entry.isMasterDerived() && entry.level != sectionattr::kLevelExternal;
        row.externalEntry = entry.kind == 3 && !retired && entry.level == sectionattr::kLevelExternal;
        // Keeps the first row of a code. The entry holds only for the unsorted rows; sortRows
        // reads it to find chain heads and then rebuilds it.
        int& first = rowOfLocal_[localCode(code)];
        if (first < 0)
            first = static_cast<int>(rows_.size());
    } else {
        row.cells[2] = state.text;
    }
    rows_.push_back(std::move(row));
    return true;
}

// Adds one version to the tree, under a chain node made when its key is first met. The chain takes
// its number and title from the head, so versions with changed titles still gather under one node.
// A chain whose head was removed is left out unless removed sections are shown.
void PFileViewers::addTreeNodes(codenum code, const SectionEntry& e, const std::string& user)
{
    const codenum head = chainHead(store_, code);
    const SectionRecord& headRecord = store_.getSectionRecord(head);
    const bool shown = !store_.isRetired(head) || successorCount(store_, head) > 0 ||
                       settings_.settings.ViewRemovedSections != 0;
    if (!shown)
        return;
    const std::string letter = languageLetter(e, store_.getSectionRecord(code).format, french_);
    const std::string number = numberText(headRecord.entry);
    const unsigned base = store_.getBaseCode(code) & 0x0FFF;
    // The key is the number right-aligned to 10, the language letter, the base as four decimal
    // digits and a bar: number "01010", letter "E" and base 37 give five blanks and then
    // "01010E0037|". The 12-bit base is at most 4095, so four digits are enough.
    std::string key = std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number + letter;
    key += {static_cast<char>('0' + base / 1000 % 10), static_cast<char>('0' + base / 100 % 10),
            static_cast<char>('0' + base / 10 % 10), static_cast<char>('0' + base % 10), '|'};
    const bool structured = letter == "B" || letter == "D";
    int chain = tree_->chainOf(key);
    if (chain < 0) {
        const std::string title = structured ? (french_ ? "[Balis\xe9]" : "[Structured]")
                                             : fieldText(headRecord.entry.title.data(), headRecord.entry.title.size());
        chain = tree_->addChain(key, number + "(" + letter + ") - " + title, head);
    }
    // Structured sections are represented by their chain node alone, without version nodes.
    if (structured)
        return;
    const bool open = openInEditingDocument(store_, code);
    const int icon = sectionStateText(e.level, open, e, false, true, french_).icon;
    const std::string when = std::string(e.date.dateText()) + " " + std::string(e.date.timeText());
    std::string text = when;
    if (icon == 8 && (e.attributeSet & (sectionattr::kAttrPublic | sectionattr::kAttrPrivate))) {
        // One mask says whether the attribute was set at all, the other what it was set to, and
        // both bits are needed. With neither value on, the text stays the bare date and time.
        if ((e.attributeSet & sectionattr::kAttrPublic) && (e.attributeValues & sectionattr::kAttrPublic))
            text += ": PUBLIC Filtering";
        else if ((e.attributeSet & sectionattr::kAttrPrivate) && (e.attributeValues & sectionattr::kAttrPrivate))
            text += ": PRIVATE Filtering";
    } else if (icon == 8) {
        text += ": no filtering";
    } else {
        text += ": " + user;
    }
    std::uint16_t previous = 0;
    if (!store_.previousVersion(code, settings_.settings.ViewSaveOverSections == 0, previous, false))
        text += " [Not Compared]";
    tree_->addVersion(chain, std::move(text),
                      "0" + std::string(e.date.dateText()) + "  " + std::string(e.date.timeText()), icon, code);
}

void PFileViewers::addSeparators()
{
    // The separators are appended behind the sections; sortRows moves each to the front of its
    // division. Divisions without counted sections get none.
    for (int d = 0; d < kDivisionIndexes; ++d)
        if (count_.divisions[static_cast<std::size_t>(d)] > 0)
            drawItemAttributes(kNoSection, separatorText(d), d);
}

void PFileViewers::sortRows()
{
    const std::size_t n = rows_.size();
    // Column 0 sorts by the chain head's number, so later versions stay with their head.
    std::vector<std::string> heads(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Row& r = rows_[i];
        // A head that has no row, such as a retired one while retired sections are hidden, gives
        // -1, and the section then sorts by its own number.
        int headRow = isNoSection(r.code) ? -1 : rowOfLocal_[localCode(r.head)];
        const std::string& text = rows_[static_cast<std::size_t>(headRow >= 0 ? headRow : static_cast<int>(i))].cells[0];
        // Padding and cutting give a fixed width, so the parts that follow in the key line up:
        // "01010" becomes 14 characters with nine blanks.
        heads[i] = (text + std::string(11, ' ')).substr(0, 14);
    }
    // The key runs from marker digit through head number, master and language letter to base. A
    // version with base 0x025, letter "E" and master 0 ends in "000E025", so languages separate
    // before base numbers do.
    auto defaultKey = [&](std::size_t i, const std::string& head) {
        const Row& r = rows_[i];
        const int marker = isNoSection(r.code) ? 0 : r.marker >> 6;
        return std::string(1, static_cast<char>('0' + marker)) + head + hex3(r.master) + r.cells[1].substr(0, 1) +
               hex3(r.base);
    };
    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = defaultKey(i, heads[i]);
    // A separator sorts before the sections of its division: where its number
    // has its first blank, a section's blank reads as "!".
    auto compareDefault = [&](std::size_t a, std::size_t b) {
        const bool sa = isNoSection(rows_[a].code), sb = isNoSection(rows_[b].code);
        int c;
        if (sa != sb) {
            const std::size_t sep = sa ? a : b, other = sa ? b : a;
            const std::size_t p = rows_[sep].cells[0].find(' ');
            std::string head = heads[other];
            if (p != std::string::npos && p < head.size() && head[p] == ' ')
                head[p] = '!';
            const std::string otherKey = defaultKey(other, head);
            c = sa ? keys[a].compare(otherKey) : otherKey.compare(keys[b]);
        } else {
            c = keys[a].compare(keys[b]);
        }
        if (c != 0)
            return c;
        // Within equal keys the indent comes first, which puts current versions ahead of retired
        // ones, and then the date text.
        const std::string ta = std::to_string(rows_[a].indent) + rows_[a].cells[4];
        const std::string tb = std::to_string(rows_[b].indent) + rows_[b].cells[4];
        return ta.compare(tb);
    };
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    const int column = sortMode_;
    // Rows the comparison calls equal keep the order in which they were appended, so sections with
    // the same page count stay in store order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        switch (column) {
        case 0:
            return compareDefault(a, b) < 0;
        case 1:
        case 2: {
            const int c = rows_[a].cells[static_cast<std::size_t>(column)].compare(
                rows_[b].cells[static_cast<std::size_t>(column)]);
            return c != 0 ? c < 0 : compareDefault(a, b) < 0;
        }
        case 5:
            return numericKey(rows_[a].cells[5]) < numericKey(rows_[b].cells[5]);
        default:
            if (column < 0 || column >= kListColumns)
                return false;
            return rows_[a].cells[static_cast<std::size_t>(column)] < rows_[b].cells[static_cast<std::size_t>(column)];
        }
    });
    std::vector<Row> sorted;
    sorted.reserve(n);
    // The old row numbers were needed for the chain heads above; from here on the map must match
    // the new order.
    std::fill(rowOfLocal_.begin(), rowOfLocal_.end(), -1);
    for (std::size_t i : order) {
        if (!isNoSection(rows_[i].code)) {
            int& first = rowOfLocal_[localCode(rows_[i].code)];
            if (first < 0)
                first = static_cast<int>(sorted.size());
        }
        sorted.push_back(std::move(rows_[i]));
    }
    rows_ = std::move(sorted);
}

bool PFileViewers::makeRowCurrent(int row)
{
    current_.clear();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    // A separator becomes current with its division and icon but no section code, so the
    // single-section commands stay disabled on it.
    if (r.division >= 0) {
        current_.division = r.division;
        current_.icon = r.icon;
        return true;
    }
    current_ = currentRowOf(store_, r.code, r.icon);
    return !isNoSection(current_.code);
}

void PFileViewers::recheckCurrent()
{
    if (isNoSection(current_.code)) {
        // A current separator means nothing once the list is no longer grouped by division.
        if (current_.division >= 0 && !byDivision_)
            current_.clear();
        return;
    }
    const int row = rowOf(current_.code);
    current_ = currentRowOf(store_, current_.code, row >= 0 ? rows_[static_cast<std::size_t>(row)].icon : 0);
}

// Selects the current sections of one division, the external entries for kExternalDivision, or the
// plain sections of all divisions when division is negative. Neighbouring rows are joined into one
// range.
QItemSelection PFileViewers::divisionSelection(int division) const
{
    QItemSelection selection;
    int runStart = -1;
    const int n = static_cast<int>(rows_.size());
    // Runs one step past the last row, where take is false, so a run reaching the end is closed
    // too: with rows 3 to 5 of 6 taken, i = 6 adds the range 3 to 5.
    for (int i = 0; i <= n; ++i) {
        bool take = false;
        if (i < n) {
            const Row& r = rows_[static_cast<std::size_t>(i)];
            take = division == kExternalDivision ? r.externalEntry
                                                 : r.plain && (division < 0 || r.sectionDivision == division);
        }
        if (take && runStart < 0)
            runStart = i;
        if (!take && runStart >= 0) {
            selection.append(QItemSelectionRange(index(runStart, 0), index(i - 1, kListColumns - 1)));
            runStart = -1;
        }
    }
    return selection;
}

void PFileViewers::reselect()
{
    if (selection_)
        selectSection(selectedCodenum_);
}

void PFileViewers::selectSection(codenum code)
{
    // Remembered even when there is no selection model or no row for it, so the next refresh that
    // lists the section selects it again.
    selectedCodenum_ = code;
    if (isNoSection(code) || !selection_)
        return;
    const int row = rowOf(code);
    if (row < 0) {
        selection_->clearSelection();
        return;
    }
    const QModelIndex first = index(row, 0);
    selection_->select(QItemSelection(first, index(row, kListColumns - 1)),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The row is already selected; this moves only the current index and leaves the selection
    // alone.
    selection_->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

int PFileViewers::rowOf(codenum code) const
{
    // Local codes repeat from project to project, so a code of another slot would otherwise find
    // an unrelated row.
    if (isNoSection(code) || codeSlot(code) != slot_)
        return -1;
    return rowOfLocal_[localCode(code)];
}

codenum PFileViewers::codenumAt(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].code : kNoSection;
}

bool PFileViewers::isSeparator(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(row)].division >= 0;
}

const std::string& PFileViewers::cellText(int row, int column) const
{
    static const std::string kEmpty;
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kListColumns)
        return kEmpty;
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

bool PFileViewers::columnShown(int column) const
{
    return tamrin::columnShown(column, settings_.settings.FileListColumnEnabledSwitches);
}

std::array<int, kListColumns> PFileViewers::columnWidths(int total, const std::array<int, kListColumns>& minimums) const
{
    const auto& c = count_.counters;
    // Counters 2 and 5 are the retired sections of the two languages.
    const bool retiredCounted = c[2] + c[5] > 0;
    auto nominal =
        nominalColumnWidths(count_.numberForm, byDivision_, showRetired_, retiredCounted, settings_.windowsFamily == 6);
    // The minimums are applied before the widths are fitted to the total, so the fitting works
    // from columns already wide enough.
    for (std::size_t i = 0; i < nominal.size(); ++i)
        nominal[i] = std::max(nominal[i], minimums[i]);
    return tamrin::columnWidths(total, nominal, settings_.settings.FileListColumnEnabledSwitches);
}

int PFileViewers::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PFileViewers::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant PFileViewers::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return ansiToQString(row.cells[static_cast<std::size_t>(index.column())]);
    case Qt::TextAlignmentRole: {
        const int c = index.column();
        const Qt::Alignment h = c == 3 || c == 5 ? Qt::AlignRight : c == 7 ? Qt::AlignLeft : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case IconRole:
        return row.icon;
    case OverlayRole:
        return row.overlay;
    case IndentRole:
        return row.indent;
    case GhostedRole:
        return row.ghosted;
    case CodenumRole:
        return static_cast<int>(row.code);
    case DivisionRole:
        return row.division;
    default:
        return {};
    }
}

QVariant PFileViewers::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kListColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return ansiToQString(columnTitle(section, french_));
}

void PFileViewers::sort(int column, Qt::SortOrder)
{
    // Sorting means a full refresh in which the direction is ignored. Choosing column 0 brings
    // back the division grouping if it is switched on; another column drops it.
    if (column >= 0 && column < kListColumns)
        refreshViews(false, column);
}

} // namespace tamrin
