#pragma once
// The editing-session document: what the index file says (section, editor
// kind, run mode, language, data path), the section's latest version, and
// whether the user chose to keep the edit. It owns the index file and
// removes it when it goes. No window.
#include "projectview/editing/EditSession.h"
#include "sectiontext/util/EditIndexLine.h"

#include <QObject>

#include <string>

namespace tamrin {

class SessionSavePrompt;

class CTamrinDoc : public QObject, public EditSession {
    Q_OBJECT
public:
    explicit CTamrinDoc(QObject* parent = nullptr);
    ~CTamrinDoc() override;

    // Reads the index file; false (after a warning) when it holds no valid
    // line: the session then keeps its constructor values.
    bool readIndexFile(const std::string& path);
    // The save question by the session's short name: saved is set on Yes;
    // false when the close is cancelled.
    bool saveModified(SessionSavePrompt& prompt);
    // The section number the title starts with ("03 11 00.01 of Project
    // ..."), at most 17 characters; a title of another form is cut at its
    // first blank from the fifth character on.
    std::string shortName() const;

    void setTitle(const std::string& title) override { title_ = title; }
    const std::string& title() const { return title_; }
    void updateViews() override { emit updateRequested(); }

    EditorKind editorKind = EditorKind::None;
    RunMode runMode = RunMode::None;
    bool french = false;
    std::int64_t bufferLength = 0;
    int saved = 0;
    std::string indexPath;

signals:
    void updateRequested();

private:
    std::string title_;
};

} // namespace tamrin
