#pragma once
// The project document: one project of the store, held in a slot from new or
// open until close. It creates, opens, saves in place, saves under a new name
// and closes the project through the store, and turns every store error into
// a message that names what failed.
#include "platform/StoreError.h"

#include <string>

namespace tamrin {

class PFileViewers;
class Profile;
class ProjectDocumentHost;
class RixPIO;
class SYSIO;

class CTamrinPrj {
public:
    static constexpr int kProjectKind = 3;
    static constexpr int kLegacyKind = 5;

    CTamrinPrj(RixPIO& store, SYSIO& settings, Profile* profile, ProjectDocumentHost& host);
    virtual ~CTamrinPrj() = default;
    CTamrinPrj(const CTamrinPrj&) = delete;
    CTamrinPrj& operator=(const CTamrinPrj&) = delete;

    // Framework entry points; false drops the document (open, new) or keeps it (close).
    bool onNewDocument();
    virtual bool onOpenDocument(const std::string& path);
    bool onSaveDocument(const std::string& path);
    virtual void onFileSave();
    virtual void onFileSaveAs();
    bool saveEnabled() const;
    virtual bool saveModified();
    // Runs the save prompt, then closes; false when the close was cancelled.
    bool closeDocument();
    bool onCloseDocument();
    bool doFileSave();

    // The project window's list model, for closing open editors and refreshing.
    void setModel(PFileViewers* model) { model_ = model; }

    int slot = 0;
    int kind = kProjectKind;
    int lastError = 0;
    int failed = 0;
    int savedAs = 0;
    int saveUnderWay = 0;
    int trackChanges = 1;

    const std::string& pathName() const { return path_; }
    void setPathName(std::string path) { path_ = std::move(path); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

protected:
    // The store pass of a save to another file; false when nothing was written.
    virtual bool storeToNewFile(const std::string& path);
    bool frameworkSaveModified();
    bool doSave(const std::string& path);
    void closeOpenEditors();
    void proposeSavePath();
    void rememberSaveFolder();
    void setResult(StoreError rc);
    bool writable() const;
    void warn(const std::string& literal, StoreError rc);
    bool storeAndCloseNewSlot(const std::string& path, const char* failureLiteral);

    RixPIO& store_;
    SYSIO& settings_;
    Profile* profile_;
    ProjectDocumentHost& host_;
    PFileViewers* model_ = nullptr;
    std::string path_;
    std::string title_;
    bool modified_ = false;
};

} // namespace tamrin
