// A stand-in for the section-editor library in the bridge's tests: it keeps
// the record of every call and, when the test asks, edits the working file
// and reports through the record's callbacks as the editor would.
#include "editor/EdiIFace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

EdiIFace lastRecord;
EdiIFace* openRecord = nullptr;
int calls = 0;
// What the open editor saves when told to shut down, as a real one asks its user.
std::string shutdownBody;
bool saveOnShutdown = false;

// Loads are counted where an unload cannot reset them: the environment.
__attribute__((constructor)) void countLoad()
{
    const char* was = std::getenv("SCRIVO_STUB_LOADS");
    const std::string now = std::to_string((was ? std::atoi(was) : 0) + 1);
    ::setenv("SCRIVO_STUB_LOADS", now.c_str(), 1);
}

bool readFile(const char* path, std::string& text)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return true;
}

} // namespace

extern "C" int scrivoStubSave(const char* body, int advise, int count, int value, int extra);
extern "C" void scrivoStubClose();

extern "C" __attribute__((visibility("default"))) int SCRIVO_Editor(EdiIFace* record)
{
    if (!record || record->size < sizeof(EdiIFace) || record->version != EDIIFACE_VERSION)
        return EDI_RESULT_BAD_RECORD;
    ++calls;
    std::memcpy(&lastRecord, record, sizeof lastRecord);
    if (record->command == EDI_COMMAND_SHUTDOWN && openRecord && saveOnShutdown) {
        scrivoStubSave(shutdownBody.c_str(), 2, 0, 0, 0);
        scrivoStubClose();
    }
    // The program ends the open section's edit: saved as told, else discarded.
    if (record->command == EDI_COMMAND_CLOSE) {
        if (!openRecord || openRecord->codenum != record->codenum)
            return EDI_RESULT_FAILED;
        if (saveOnShutdown)
            scrivoStubSave(shutdownBody.c_str(), 2, 0, 0, 0);
        else
            scrivoStubSave(nullptr, 3, 0, 0, 0);
        scrivoStubClose();
        return EDI_RESULT_OK;
    }
    openRecord = record->command == EDI_COMMAND_OPEN ? record : nullptr;
    return EDI_RESULT_OK;
}

// The open editor saves body and closes when the shut-down call comes.
extern "C" __attribute__((visibility("default"))) void scrivoStubSaveOnShutdown(const char* body)
{
    shutdownBody = body ? body : "";
    saveOnShutdown = body != nullptr;
}

extern "C" __attribute__((visibility("default"))) int scrivoStubCalls() { return calls; }

extern "C" __attribute__((visibility("default"))) const EdiIFace* scrivoStubLastRecord() { return &lastRecord; }

// Writes body behind the format line of the open section's data file, then
// reports advise with count and value (0 when no section is open).
extern "C" __attribute__((visibility("default"))) int scrivoStubSave(const char* body, int advise, int count, int value,
                                                                     int extra)
{
    if (!openRecord)
        return 0;
    std::string text;
    if (body) {
        if (!readFile(openRecord->dataPath, text))
            return 0;
        const std::size_t lineEnd = text.find("\r\n");
        text = text.substr(0, lineEnd == std::string::npos ? 0 : lineEnd + 2) + body;
        std::FILE* f = std::fopen(openRecord->dataPath, "wb");
        if (!f)
            return 0;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    if (openRecord->onAdvise)
        openRecord->onAdvise(openRecord->user, openRecord->codenum, advise, count, value, extra);
    return 1;
}

extern "C" __attribute__((visibility("default"))) void scrivoStubClose()
{
    EdiIFace* record = openRecord;
    openRecord = nullptr;
    if (record && record->onClose)
        record->onClose(record->user, record->codenum);
}

// Calls back through a record the program has let go of: the program must drop it.
extern "C" __attribute__((visibility("default"))) void scrivoStubLateClose()
{
    if (lastRecord.onClose)
        lastRecord.onClose(lastRecord.user, lastRecord.codenum);
}
