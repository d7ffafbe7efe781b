#include "sectiontext/meta/DocMeta.h"

#include "platform/AddressSanitizer.h"
#include "sectiontext/meta/DocMetaType.h"

#include <algorithm>

namespace tamrin {
namespace {

// Under AddressSanitizer every record comes from the general allocator.
constexpr bool kRecycled = !kAddressSanitizer;

constexpr std::size_t kKeptBlocks = 4096;

struct FreeBlock {
    FreeBlock* next;
};

// The thread's free blocks. Plain values, so that they can still be read
// while the thread ends; the keeper gives the blocks back then.
thread_local FreeBlock* freeBlocks = nullptr;
thread_local std::size_t freeCount = 0;
thread_local bool ending = false;

struct Keeper {
    ~Keeper()
    {
        ending = true;
        while (freeBlocks) {
            FreeBlock* next = freeBlocks->next;
            ::operator delete(freeBlocks);
            freeBlocks = next;
        }
        freeCount = 0;
    }
};
thread_local Keeper keeper;

} // namespace

void* DocMeta::operator new(std::size_t size)
{
    if (!kRecycled || size != sizeof(DocMeta) || !freeBlocks) return ::operator new(size);
    FreeBlock* block = freeBlocks;
    freeBlocks = block->next;
    --freeCount;
    return block;
}

void DocMeta::operator delete(void* p, std::size_t size) noexcept
{
    if (!p) return;
    if (!kRecycled || size != sizeof(DocMeta) || ending || freeCount >= kKeptBlocks) {
        ::operator delete(p);
        return;
    }
    (void)&keeper; // made with the thread's first kept block, so that it gives them back
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeBlocks;
    freeBlocks = block;
    ++freeCount;
}

int DocMeta::removeContinuationMarks()
{
    const auto mark = static_cast<char>(0xB8);
    if (text.find(mark) == std::string::npos) return 0;
    text.erase(std::remove(text.begin(), text.end(), mark), text.end());
    textCursor = 0;
    return 1;
}

void DocMeta::attachOccurrence(std::unique_ptr<SRTItemInstanceList>& list, SRTItemInstance& occurrence)
{
    if (!list) list = std::make_unique<SRTItemInstanceList>(SRTItemInstanceList::AttachedTo{this});
    list->attach(occurrence);
}

void DocMeta::reuse()
{
    // Field by field, as a new record has them; the strings keep their room.
    type = 0;
    elementCode = 0;
    layoutMode = 0;
    compareStatus = 0;
    numberGap = 0;
    match = npos;
    alternate = nullptr;
    references.reset();
    standards.reset();
    textHits.reset();
    number.clear();
    numberAttributes.clear();
    text.clear();
    textCursor = 0;
    attributeText.clear();
    attributeCursor = 0;
    links.clear();
    sourceBegin = npos;
    sourceEnd = npos;
    numberBlanks = -1;
    plainLines = false;
}

std::unique_ptr<DocMeta> DocMeta::copyUnit() const
{
    auto c = std::make_unique<DocMeta>();
    c->type = type;
    c->elementCode = elementCode;
    c->layoutMode = layoutMode;
    c->compareStatus = compareStatus;
    c->numberGap = numberGap;
    c->match = match;
    c->alternate = alternate;
    c->number = number;
    c->numberAttributes = numberAttributes;
    c->text = text;
    c->attributeText = attributeText;
    c->links = links;
    c->numberBlanks = numberBlanks;
    c->plainLines = plainLines;
    return c;
}

void DocMeta::setCode(int code)
{
    elementCode = code;
    type = metaTypeOf(code);
}

} // namespace tamrin
