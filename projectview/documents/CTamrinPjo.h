#pragma once
// The legacy project document: opening a ".prj" list imports it (with its
// ".res" file) into a fresh slot; saving always goes to a new ".spp" file,
// so the ".prj" file is never written.
#include "projectview/documents/CTamrinPrj.h"

namespace tamrin {

class CTamrinPjo : public CTamrinPrj {
public:
    CTamrinPjo(RixPIO& store, SYSIO& settings, Profile* profile, ProjectDocumentHost& host);

    bool onOpenDocument(const std::string& path) override;
    void onFileSave() override;
    void onFileSaveAs() override;
    bool saveModified() override;
    // Whether the document is still under the legacy template (else the project one).
    bool legacyTemplate() const { return legacyTemplate_; }

protected:
    bool storeToNewFile(const std::string& path) override;

private:
    // Runs a save operation under the project template, with no path, so that
    // the user names a new ".spp" file.
    template <class Operation>
    auto underProjectTemplate(Operation op);
    bool importLegacy(const std::string& path);

    bool legacyTemplate_ = true;
};

} // namespace tamrin
