// The master installer dialog as start-up runs it on a package named on the
// command line, driven through its controls.
#include "platform/testing/ScriptedFolderBrowser.h"
#include "projectview/testing/InstallerPackage.h"
#include "shell/application/CTamrinApp.h"
#include "shell/frame/CMainFrame.h"
#include "ShellTestSupport.h"
#include "WindowChecks.h"
#include "store/settings/ProfileValues.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamrin::testing {
namespace {

// Writes a small installer package to a temporary folder, starts the program on it and works the
// installer dialog by its control ids. Start-up does not return while the modal dialog is open, so
// each test first arms a polling timer through whenShown and then calls initInstance. The timer's
// callback drives the dialog and closes it, and the checks on files, profile and store follow once
// start-up has returned. The shown flag proves that the callback ran at all.
class InstallerWindow : public AppFixture {};

// Runs check on the installer dialog once start-up shows it.
void whenShown(const std::function<void(QDialog&)>& check)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "318")
            return;
        // Stopped before check runs, because check may turn the event loop and another tick would
        // drive the same dialog twice. The timer is deleted later, not here, since this lambda and
        // its captured check belong to it.
        timer->stop();
        timer->deleteLater();
        check(*dialog);
    });
    timer->start(20);
}

// In French the installer reads French throughout and fits the screen.
TEST_F(InstallerWindow, TheFrenchInstallerFitsAndReadsFrench)
{
    const std::string file = folder.path("RixLum_2010.spp");
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm", std::ios::binary);
    const std::string sgml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(writeInstallerPackage(file, {{"033000", {3}}}, sgml, (1u << 28) | (29u << 8)));
    bool shown = false;
    whenShown([&](QDialog& dialog) {
        shown = true;
        expectFitsAndReads(dialog, true, "installer fr");
        EXPECT_TRUE(dialog.grab().save("installer_fr.png"));
        // Closing the dialog ends its modal loop, which lets initInstance return.
        dialog.reject();
    });
    CTamrinApp a(options({"-f", file}));
    (void)a.initInstance();
    EXPECT_TRUE(shown);
    // The interface language outlives the application object, so it is put back for the tests that
    // follow.
    setInterfaceLanguage(English);
}

TEST_F(InstallerWindow, APackageOnTheCommandLineOpensTheInstallerWhichInstalls)
{
    const std::string file = folder.path("RixLum_2010.spp");
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/master/tests/data/minimal.sgm", std::ios::binary);
    const std::string sgml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(writeInstallerPackage(file, {{"033000", {3}}}, sgml, (1u << 28) | (29u << 8)));
    const std::string target = folder.path("masters");
    bool shown = false;
    fakes::ScopedFolderBrowser browser;
    whenShown([&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Master Installer  (revision 2010)");
        auto* wordPerfect = dialog.findChild<QCheckBox*>("1260");
        ASSERT_NE(wordPerfect, nullptr);
        EXPECT_FALSE(wordPerfect->isEnabled()) << "no converter beside the program";
        EXPECT_FALSE(dialog.findChild<QComboBox*>("1349")->isEnabled());
        dialog.resize(dialog.sizeHint());
        EXPECT_TRUE(dialog.grab().save("installer.png"));
        // The answer must be queued before the click, as click runs the button's handler at once.
        browser.browser.answers.push_back(folder.path("elsewhere"));
        dialog.findChild<QPushButton*>("1262")->click();
        // A browsed folder gets the subfolder RixS2010 added, while a typed one, further down,
        // only gains its closing slash.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("1263")->text().toStdString(), folder.path("elsewhere") + "/RixS2010/");
        dialog.findChild<QCheckBox*>("1261")->click(); // Word off
        auto* folderEdit = dialog.findChild<QLineEdit*>("1263");
        folderEdit->setText(QString::fromStdString(target));
        // setText emits neither textEdited nor editingFinished, so both are emitted by hand to
        // stand for a user typing and leaving the field.
        emit folderEdit->textEdited(folderEdit->text());
        emit folderEdit->editingFinished();
        EXPECT_EQ(folderEdit->text().toStdString(), target + "/");
        dialog.accept();
    });
    CTamrinApp a(options({file}));
    ASSERT_TRUE(a.initInstance());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(a.finishedAtStartup());
    // The section lands in a subfolder named after its first two digits: 033000 goes to 03.
    EXPECT_TRUE(std::filesystem::exists(target + "/03/033000.sgm"));
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("finished"), std::string::npos);
    std::string value;
    EXPECT_TRUE(getInstallationFolderValue("2010", "Professional", value));
    EXPECT_EQ(value, target + "/");
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(a.store()->isSlotInUse(s)) << s;
}

} // namespace
} // namespace tamrin::testing
