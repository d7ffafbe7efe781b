#pragma once
// The kinds of word-processor document the import reads, told from a file's
// first bytes, and which of them can be read on this machine.
#include <string>
#include <string_view>

namespace tamrin {

enum DocumentType {
    kDocWinWord2 = 0,
    kDocWord6 = 1,
    kDocWord = 2,
    kDocWrite = 3,
    kDocRtf = 4,
    kDocText = 5,
    kDocOemText = 6,
    kDocWordEarly = 7,
    kDocProgram = 8,
    kDocEmbedded = 9,
    kDocWord6Alt = 10,
    kDocWord97 = 11,
    // Zip-based word-processor documents, read through the converter.
    kDocOpenXml = 12,
    kDocOpenDocument = 13,
    // Neither a document of the kinds above nor text: never read.
    kDocUnknown = 14,
    kDocTypeCount = 15,
};

struct DocumentTypeInfo {
    int nameString;
    bool read, write, duplicate;
    bool viaConverter; // read through the word-processor converter
};

// The type of the document at path, or -1 when it cannot be opened for
// reading (error: why, naming the path). An empty file is typed by its name.
// Typed by content: a zip holding a word-processor document is one of the
// zip types, and only bytes that read as text are plain text.
int docTypeFromFile(const std::string& path, std::string* error = nullptr);
// Types read through the converter lose their read and write flags when the
// converter is not installed (once per process; tests may scan again).
void scanForConverters(bool converterInstalled);
const DocumentTypeInfo& documentTypeInfo(int type);
// Part n of the type's name string (parts separated by line feeds).
std::string docTypeName(int type, int part = 0);

// Text as a text file holds it: no control characters but tab, line feed,
// form feed, carriage return and a final end-of-file mark.
bool looksLikeText(std::string_view bytes);
// Plain text as the core holds it (Windows-1252): a file that is valid UTF-8,
// with or without its byte-order mark, is read as UTF-8, anything else as
// Windows-1252 already.
std::string plainTextAsAnsi(std::string_view bytes);

} // namespace tamrin
