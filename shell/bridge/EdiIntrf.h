#pragma once
// The library side of the editor bridge: the interface record of one
// session, filled from the store at the open and handed to the editor
// library, and the callbacks through which the library reports back to the
// main frame.
#include "editor/EdiIFace.h"
#include "shell/bridge/EditorLibrary.h"
#include "store/project/Codenum.h"

#include <memory>
#include <string>

namespace tamrin {

class MainFrameLink;
class RixPIO;
class SYSIO;
struct EditRequest;
struct FormatSettings;

// 0 for the standard tab table, 1 for the narrow one; otherwise 1 exactly
// when the first stop is 5 or less.
int paragraphFormatFlag(const FormatSettings& format);

// A new record: size and version, command 1, width 660, icon bar 1, top line
// 1, the constant 1, the default header layout, zeros elsewhere.
void initEdiIFace(EdiIFace& record);

// Fills every field the open sends for code (a code with bit 15 set has no
// section: paths and section fields stay empty).
void fillEdiIFace(EdiIFace& record, RixPIO& store, const SYSIO& settings, codenum code, int command,
                  const EditRequest* request);

class EDIIntrf {
public:
    explicit EDIIntrf(MainFrameLink& frame);
    virtual ~EDIIntrf();
    EDIIntrf(const EDIIntrf&) = delete;
    EDIIntrf& operator=(const EDIIntrf&) = delete;

    // Makes the session's record with its data path and callbacks.
    void createRecord(codenum code, const std::string& dataPath);
    void deleteRecord();
    EdiIFace* record() const { return record_.get(); }

    // Fills the record and calls the library; command 0 counts as 1.
    EditorLibrary::Result openInLibrary(RixPIO& store, const SYSIO& settings, int command,
                                        const EditRequest* request);
    // Asks the library to end this section's edit. The session may be gone
    // when this returns (its editor reported its close): nothing of this
    // object is touched after the call.
    bool closeInLibrary();

    codenum mixinCode = kNoSection;
    std::string topic;
    std::string mixinDataPath;
    bool connected = false;
    bool suppressReformat = false;
    bool sendBackPageCount = false;

private:
    static void onClose(void* user, int codenum);
    static void onSecond(void* user, int value);
    static void onAdvise(void* user, int codenum, int code, int count, int value, int extra);
    static int onAdviseResult(void* user, int codenum, int code, int count, int value, int extra, char* reason,
                              int reasonSize);
    static EDIIntrf* live(void* user);

    MainFrameLink& frame_;
    std::unique_ptr<EdiIFace> record_;
    const EditRequest* request_ = nullptr;
};

} // namespace tamrin
