#pragma once
// What a project file holds as a reader sees it: the header, and every
// section in use with its record, stored name and text. Two files with the
// same state open as the same project, whatever unreferenced bytes they
// carry. Also the timestamp the save tests stamp versions with, so that a
// scenario run twice stores the same bytes.
#include "store/project/RixPIO.h"

#include <ctime>
#include <string>

namespace tamrin::testing {

inline std::tm fixedTime()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 9;
    return t;
}

// The state of the project at path, opened read-only in a free slot of
// store (a journal beside it is played back first, as any open does);
// "error=N" when it does not open and load.
inline std::string projectState(RixPIO& store, const std::string& path)
{
    int n = 0;
    StoreError rc = store.openProject(path, ProjectSlot::kReadOnly, n);
    if (rc == err::Ok)
        rc = store.loadProject(n);
    if (rc != err::Ok) {
        if (store.isSlotInUse(n))
            (void)store.discardProject(n); // cleanup: the error is the result
        return "error=" + std::to_string(rc);
    }
    const ProjectSlot& s = store.slot(n);
    const auto header = encodeRecord(*s.header);
    std::string state(header.begin(), header.end());
    SectionTable& t = *s.sections;
    for (int g = 1; g <= t.groupCount; ++g) {
        for (int i = 1; i <= t.itemCount(g); ++i) {
            const codenum code = makeCodenum(n, g, i);
            const auto record = encodeRecord(store.getSectionRecord(code));
            state += "\n" + std::to_string(g) + "/" + std::to_string(i) + ":";
            state.append(record.begin(), record.end());
            if (store.getSectionRecord(code).textOffset == 0)
                continue;
            SectionTextRecord head;
            std::string name, text;
            const StoreError e =
                store.readSectionTextRecord(n, store.textRecordOffset(code), head, &name, &text, nullptr);
            state += e == err::Ok ? name + "|" + text : "unreadable text " + std::to_string(e);
        }
    }
    (void)store.discardProject(n); // in use: cannot fail
    return state;
}

} // namespace tamrin::testing
