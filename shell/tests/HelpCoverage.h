#pragma once
// Help pages that say what each control of their window is for: every name a
// writer reads on the window (buttons, boxes, group titles, the labels of
// fields) is found in the window's help page, in the window's language.
#include "platform/StringCatalog.h"
#include "shell/application/HelpPages.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace tamrin::testing {

// A help page of the source tree as the text a reader sees, lower-cased.
inline QString helpPageText(int context, Language language)
{
    const std::string path = HelpPages(std::string(TAMRIN_SOURCE_DIR) + "/shell/").page(context, language == French);
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText().simplified().toLower();
}

// A control's name as the page would write it: no mnemonic, no trailing
// ellipsis or colon, lower-cased.
inline QString readName(QString text)
{
    text = QTextDocumentFragment::fromHtml(text.remove('&')).toPlainText().simplified();
    text.remove(QRegularExpression(QStringLiteral("(\\.\\.\\.|\\s*:)$")));
    return text.toLower();
}

// Every control of window not hidden, except the dialog's own OK, Cancel and Help.
inline void expectHelpNamesControls(const QWidget& window, int context, Language language, const std::string& where)
{
    const QString page = helpPageText(context, language);
    ASSERT_FALSE(page.isEmpty()) << where << ": no page " << context;
    QStringList names;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (!b->isHidden() && !qobject_cast<QDialogButtonBox*>(b->parentWidget()) &&
            !QStringList{"c1", "c2", "c9"}.contains(b->objectName()))
            names << b->text();
    for (const QGroupBox* g : window.findChildren<QGroupBox*>())
        names << g->title();
    // Labels of fields end with a colon; other labels show values.
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (!l->isHidden() && (l->text().trimmed().endsWith(':') || l->textFormat() == Qt::RichText ||
                               l->text().contains("<a ")))
            names << l->text();
    int checked = 0;
    for (const QString& raw : names) {
        const QString name = readName(raw);
        if (name.isEmpty())
            continue;
        ++checked;
        EXPECT_TRUE(page.contains(name)) << where << ": help page " << context << " does not name \""
                                         << name.toStdString() << "\"";
    }
    EXPECT_GT(checked, 0) << where;
}

} // namespace tamrin::testing
