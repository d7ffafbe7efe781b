#pragma once
// The work of the application's Add Sections and Import Documents commands,
// without their file dialogs: the header preview of the file under the
// cursor, the import of a word-processor document into a section text, and
// the loops that add the chosen files and report how many were added.
#include "platform/StoreError.h"

#include <string>
#include <vector>

namespace tamrin {

class DocumentConverter;
class HDRUtils;
class RixPIO;
class SectionAdding;
class ViewRefresher;

struct SectionPreview {
    std::string text; // ANSI
    bool structured = false;
};

// The preview of a header the engine has read (all texts empty when none
// was): number, six tabs, date, then the titles.
SectionPreview sectionPreviewText(const HDRUtils& engine, bool headerRead);
// Reads the header of path with the project's layout and previews it.
SectionPreview previewSectionFile(RixPIO& store, int slot, const std::string& path);
// The preview shown when the dialog changes folder.
std::string folderPreviewText(const std::string& folder);

// Adds each path as a section (type 9), shows string 154 with the number
// of sections added and refreshes the views; returns that number.
int addSectionFiles(SectionAdding& adding, const std::vector<std::string>& paths, ViewRefresher* views);

// The line-format text of an imported document behind the project's format
// line; -54 when the document gave no body (nothing to add).
// heading, when given, receives the section number and title the
// document's page header gave (ANSI; empty when none).
struct DocumentHeading {
    std::string number, title;
};
StoreError importDocumentText(RixPIO& store, int slot, const std::string& path, const DocumentConverter& converter,
                              std::string& text, DocumentHeading* heading = nullptr);
// Imports and adds each document; returns the number of sections added.
int importDocuments(SectionAdding& adding, const std::vector<std::string>& paths,
                    const DocumentConverter& converter, ViewRefresher* views);

// The folder part of a path, with its trailing '/', as the commands remember it.
std::string folderOfPath(const std::string& path);

} // namespace tamrin
