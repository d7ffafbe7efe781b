#pragma once
// The one-line index file that hands a section to an editing session: the
// section (slot, group, item), the editor kind, the run mode, the language,
// a buffer length and the data path. The project view writes it; the session
// and the editor program read it back, so the reader treats it as outside
// input: bounded, every field checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

enum class EditorKind : int {
    Program = 0,    // "QUILLON": the editor program, driven over the socket
    Library = 1,    // "QUILLON2010": the editor library loaded into the process
    WordProcessor = 2, // "MICROSWORD"
    PrintApp = 3,   // "PRINTAPPVIAOLE": printed by the file's own application
    None = 4,       // a word that names none of the above
};

enum class RunMode : int {
    Editor = 0,
    Replace,
    UpdateStandards,
    Spell,
    Print,
    PrintAll,
    DropSpecNotes,
    DropOptions,
    Reformat,
    Renumber,
    SeparateYes,
    SeparateNo,
    Unseparate,
    ExecFile,
    PrintOle,
    ExportWp,
    None = 16, // a word that names no run mode
};

inline constexpr int kRunModeCount = 16;

std::string_view editorKindWord(EditorKind kind);
std::string_view runModeWord(RunMode mode);
std::string_view languageWord(bool french);
// Exact, case-sensitive; None for any other word.
EditorKind editorKindFromWord(std::string_view word);
RunMode runModeFromWord(std::string_view word);

struct EditIndexLine {
    // Bounds of what a reader accepts.
    static constexpr std::size_t kMaxPath = 4095;   // bytes, without the terminator
    static constexpr std::size_t kMaxLine = 8192;   // the whole line, without its end
    static constexpr std::size_t kMaxFileBytes = kMaxLine + 2;

    std::uint16_t codenum = 0x8000; // from slot, group and item
    int slot = 0;   // 1-8
    int group = 0;  // 1-64
    int item = 0;   // 1-64
    EditorKind kind = EditorKind::None;
    RunMode runMode = RunMode::None;
    bool french = false;
    std::int64_t bufferLength = 0;
    std::string path; // may hold blanks; never a line break or NUL
};

// The section's code from its parts (slot 1-8, group and item 1-64).
std::uint16_t codenumOf(int slot, int group, int item);

// The line as written, ending in CR LF. The first field repeats the code for
// people; readers take the section from the next three.
std::string formatEditIndexLine(std::uint16_t codenum, EditorKind kind, RunMode runMode, bool french,
                                std::int64_t bufferLength, std::string_view path);

// Reads the first line of text (CR LF, LF or the end ends it). None unless
// all nine fields are there, the section parts are in range, the length is a
// decimal number and the path (the rest of the line after one blank) is not
// empty, shorter than 4096 bytes and free of NUL. Unknown kind and run-mode
// words are kept as None, as the session treats them.
std::optional<EditIndexLine> parseEditIndexLine(std::string_view text);

// The index file at path, read with a bound; none (and why in error) when it
// cannot be read or does not hold a valid line.
std::optional<EditIndexLine> readEditIndexFile(const std::string& path, std::string& error);

} // namespace tamrin
