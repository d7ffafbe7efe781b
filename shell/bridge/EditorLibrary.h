#pragma once
// The section-editor library: loaded by its absolute path in the program
// folder at a section's open, freed once before an open after an editor has
// closed, and called a last time with the shut-down command while the main
// frame still lives. Callbacks that arrive after the shut-down are ignored.
#include "editor/EdiIFace.h"

#include <memory>
#include <string>

class QLibrary;

namespace tamrin {

class EditorLibrary {
public:
    enum class Result { Called, Missing, NotLoaded, NoEntryPoint };

    static EditorLibrary& instance();

    // "<program folder>/libscrivo.so" unless set (tests point it at a stub).
    void setPath(std::string path) { path_ = std::move(path); }
    const std::string& path() const;

    // Loads the library when it is not loaded (freeing it first when an editor
    // closed since) and calls the entry point with record. Shows why when it
    // cannot and then calls nothing.
    Result open(EdiIFace& record);
    // Ends the edit of record's section in its window (the writer answers
    // Save or Discard there): false when the library is not loaded. The
    // window reports through the record's callbacks before this returns.
    bool closeSection(const EdiIFace& record);
    // Set by the main frame whenever an editor reports its close.
    void setClosed() { closed_ = true; }
    bool closedFlag() const { return closed_; }
    bool loaded() const;
    // The last call (command 4) and the library's release; later callbacks are dropped.
    void shutdown();
    bool acceptsCallbacks() const { return !shutDown_; }
    // After a shut-down, for tests that start again.
    void reset();

private:
    EditorLibrary();
    ~EditorLibrary();
    void unload();

    std::string path_;
    std::unique_ptr<QLibrary> library_;
    EdiEntryPoint entry_ = nullptr;
    bool closed_ = false;
    bool shutDown_ = false;
};

} // namespace tamrin
