#pragma once
// What a writer sees of a window: it fits a 1280x800 screen, its texts show
// whole and, in French, no button reads "Cancel".
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace tamrin::testing {

// A dialog a command opens fits a 1280x800 screen, shows its texts whole and,
// in French, no English Cancel.
inline void expectFitsAndReads(const QWidget& dialog, bool french, const std::string& where)
{
    EXPECT_LE(dialog.width(), 1280) << where;
    EXPECT_LE(dialog.height(), 800) << where;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        EXPECT_GE(b->width(), b->sizeHint().width() - 2) << where << ": \"" << b->text().toStdString() << "\" is cut";
        if (french) {
            EXPECT_NE(QString(b->text()).remove('&'), "Cancel") << where;
        }
    }
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width() - 2) << where << ": \"" << l->text().toStdString() << "\" is cut";
        }
    }
}

} // namespace tamrin::testing
