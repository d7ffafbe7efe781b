#pragma once
// The store's auto-save as the checkpoint store calls it after an undo or a
// redo: the records the command took back or restored are written at once.
#include "store/undo/ChkPoint.h"
#include "store/project/RixPIO.h"

namespace tamrin {

class StoreAutoSaver final : public SectionAutoSaver {
public:
    explicit StoreAutoSaver(RixPIO& store) : store_(store) {}
    int autoSaveSection(std::uint16_t code, std::uint16_t second) override
    {
        return store_.autoSaveSection(code, second);
    }
    int autoSaveSections(const CodenumArray& codes, bool writeGroups, bool updateMarks) override
    {
        return store_.autoSaveSections(codes, writeGroups, updateMarks);
    }

private:
    RixPIO& store_;
};

} // namespace tamrin
