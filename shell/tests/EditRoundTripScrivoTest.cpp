// A section's road through the real section-editor library: opened from the
// project, typed into, saved, saved and closed in the library's window; the
// project keeps each save as a version and the page count of the last.
#include "EditorBridgeTestSupport.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tamrin::testing {
namespace {

// The library's windows need a QApplication: the shell tests' one is made
// before any test, so the bridge's tests take it too.
class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override { qtApp(); }
};
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

class EditRoundTripScrivo : public BridgeFixture {
public:
    EditRoundTripScrivo() { EditorLibrary::instance().setPath(TAMRIN_SCRIVO_PATH); }

    // The library's window, reached as a writer reaches it: by its keys.
    QMainWindow* window()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<QMainWindow*>(w); e && e->isVisible() && e->findChild<QTextEdit*>()) return e;
        return nullptr;
    }
};

TEST_F(EditRoundTripScrivo, TypedSavedAndClosedInTheLibraryMakeVersions)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no widget application";
    const std::string body = std::string("\0PROJECT   SECTION 01 23 45   PAGE 1\r\n\0\r\n", 42) + text("original", 120);
    const codenum code = addSection("012345", body);
    ASSERT_EQ(store.flushProject(slot), err::Ok);
    ASSERT_EQ(editing->editSection(code, RunMode::Editor, 0), 1);
    ASSERT_TRUE(capture.notifier.shown.empty()) << capture.notifier.shown[0].text;
    QMainWindow* editor = window();
    ASSERT_NE(editor, nullptr);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTextEdit* text = editor->findChild<QTextEdit*>();

    QTest::keyClicks(text, "X");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EditSession* session = registry.find(code);
    ASSERT_NE(session, nullptr);
    const codenum second = session->latestCodenum;
    ASSERT_NE(second, code);
    // After the format line the store keeps at the head of the text.
    EXPECT_NE(storedText(second).find(std::string("\0XPROJECT", 9)), std::string::npos);

    QTest::keyClicks(text, "Y");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    const codenum third = store.lastSectionCode(slot);
    ASSERT_NE(third, second);
    EXPECT_NE(storedText(third).find(std::string("\0XYPROJECT", 10)), std::string::npos);
    EXPECT_EQ(store.getPageCount(third), 3);
    EXPECT_EQ(registry.find(code), nullptr);
    ASSERT_FALSE(frameLog.closed.empty());
    EXPECT_EQ(frameLog.closed.back() & 0x0FFF, code & 0x0FFF);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tamrin::testing
