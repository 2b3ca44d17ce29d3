// Preferences, item properties and the export, driven through their dialogs.
#include "tests/picture_commands/picture_wnd_fixture.h"

#include "common/url_shortcut.h"
#include "platform/dialog_builder.h"
#include "platform/native_path.h"
#include "resources/resource_ids.h"
#include "tests/support/menu_driving.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Replaces the whole text of the box with that id, whether it is a single-line or a multi-line
// one. qobject_cast gives null for a null pointer too, so a missing control ends in the last
// branch like one of another type. ADD_FAILURE does not return, so the dialog handler goes on to
// the click that closes the dialog.
void SetBox(QDialog* dialog, int id, const QString& text)
{
    QWidget* control = ControlById(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(control))
        area->setPlainText(text);
    else
        ADD_FAILURE() << "no box " << id;
}

// The ASSERT returns from this helper only: the caller carries on after a missing button, with the
// failure recorded and no click sent.
void Click(QDialog* dialog, int id)
{
    QWidget* button = ControlById(dialog, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

class WindowCommandsTest : public PictureWndFixture {
protected:
    // A file that cannot be opened reads as the marker text, which keeps it apart from an empty
    // file, whose bytes are empty.
    QByteArray FileBytes(const QString& name) const
    {
        QFile file(dir.File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The parent folders are made first because QFile::open does not create them. WriteOnly
    // truncates, so an existing file is replaced, and the bytes are flushed when the local QFile
    // closes on return.
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(dir.File(name)).absolutePath());
        QFile file(dir.File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    WindowCommands& Commands() { return commands->windowCommands; }
};

TEST_F(WindowCommandsTest, PreferencesCancelChangesNothing)
{
    // Taken by value, so the later comparison is with the settings as they stood before the dialog
    // ran.
    const ProgramSettings before = window->Settings();
    // With the file gone beforehand, a save of any kind would show as a new file; the marker text
    // at the end shows that Cancel wrote none.
    QFile::remove(dir.File(QStringLiteral("Lorix.ini")));
    // The handler has to be in place before OnPreferences is called, since the dialog is worked
    // and closed inside that call.
    WhenDialogOpens([](QDialog* dialog) {
        SetBox(dialog, kPrefsCacheCount, QStringLiteral("200"));
        Click(dialog, kIdCancel);
    });
    Commands().OnPreferences();
    EXPECT_EQ(window->Settings().m_NUMBEROFCACHE, before.m_NUMBEROFCACHE);
    EXPECT_EQ(FileBytes(QStringLiteral("Lorix.ini")), "<missing>");
}

// The fixture's web window keeps no settings of its own: the picture window's are saved anyway.
TEST_F(WindowCommandsTest, PreferencesOkClampsAndSavesThePictureWindowsSection)
{
    // Removed so that the bytes read below can come only from the save made by this OK.
    QFile::remove(dir.File(QStringLiteral("Lorix.ini")));
    WhenDialogOpens([](QDialog* dialog) {
        // An empty box is not an error: it ends as 400, the lower bound, both in the window's
        // settings and in the saved file.
        SetBox(dialog, kPrefsCacheCount, QString());
        SetBox(dialog, kPrefsApplication, QStringLiteral("C:\\tools\\view.exe"));
        Click(dialog, kIdOk);
    });
    Commands().OnPreferences();
    EXPECT_EQ(window->Settings().m_NUMBEROFCACHE, 400);
    const QByteArray ini = FileBytes(QStringLiteral("Lorix.ini"));
    EXPECT_TRUE(ini.contains("m_NUMBEROFCACHE=400")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("OtherApplication=C:\\tools\\view.exe")) << ini.toStdString();
}

// A web window that keeps the settings the dialog edits.
class PrefsWebPane : public FakeWebPane {
public:
    bool GetPrefs(WebPrefs* out) const override
    {
        *out = prefs;
        return true;
    }
    // The whole struct is replaced, so a value the user did not touch survives only if the caller
    // carries it over from GetPrefs. The popupBlockURLs check in the test below rests on this.
    void SetPrefs(const WebPrefs& in) override { prefs = in; }
    WebPrefs prefs;
};

class PrefsWithWebTest : public WindowCommandsTest {
protected:
    // The window built by the base setup is dropped and another is made around prefsWeb, whose
    // starting values are filled in first. commands is then taken again, so that Commands()
    // reaches the new window. Capture starts at 0 so that the test can see it turned on.
    void SetUp() override
    {
        WindowCommandsTest::SetUp();
        window.reset();
        prefsWeb.prefs.capture = 0;
        prefsWeb.prefs.popupBlockURLs = "ads,pop";
        window = std::make_unique<PictureWnd>(nullptr, &prefsWeb);
        commands = &WirePictureCommands(*window);
        ASSERT_EQ(window->OnCreate(), 0);
    }
    PrefsWebPane prefsWeb;
};

TEST_F(PrefsWithWebTest, CaptureSizeOutOfRangeKeepsTheDialogOpenAndOkStoresTheHiddenCaptureOn)
{
    bool stayedOpen = false;
    WhenDialogOpens([&](QDialog* dialog) {
        // The setup stored 0, yet the box is ticked: the dialog shows this switch as on whatever
        // was stored.
        EXPECT_TRUE(qobject_cast<QCheckBox*>(ControlById(dialog, kPrefsCapture))->isChecked());
        SetBox(dialog, kPrefsCaptureSize, QStringLiteral("900"));
        // The answer is queued before the click, because the message about 900 comes up while the
        // click is still being handled.
        prompts.AnswerButton(kIdOk);
        Click(dialog, kIdOk);
        // Read between the two clicks on OK: the first must leave the dialog up so that the size
        // can be corrected to 300, which the second accepts.
        stayedOpen = dialog->isVisible();
        SetBox(dialog, kPrefsCaptureSize, QStringLiteral("300"));
        Click(dialog, kIdOk);
    });
    Commands().OnPreferences();
    EXPECT_TRUE(stayedOpen);
    // One message for two clicks on OK: 900 was refused aloud and 300 was taken silently.
    EXPECT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prefsWeb.prefs.captureSize, 300);
    EXPECT_EQ(prefsWeb.prefs.capture, 1);
    EXPECT_EQ(prefsWeb.prefs.popupBlockURLs, "ads,pop");
}

class PropertiesTest : public WindowCommandsTest {
protected:
    // EditUrlProperties takes no argument and works on the current item, so the record is given a
    // known title and keywords and then made current.
    void SetUp() override
    {
        WindowCommandsTest::SetUp();
        index = AddItem("page.url");
        ChangeRecord(index, [](PictureRecord& record) {
            record.title = "Old";
            record.keywords = {"k1", "k2"};
        });
        window->SetCurrentItem(index);
    }
    int index = -1;
};

TEST_F(PropertiesTest, UpdateStoresTitleAndKeywordsAndKeepsTheShortcutsOtherLines)
{
    // The IconIndex line is one the dialog has no part in. The file is compared byte for byte
    // afterwards, line ends included, so only the URL line may differ.
    WriteFile(QStringLiteral("Favorites/page.url"), "[InternetShortcut]\r\nURL=http://old/\r\nIconIndex=2\r\n");
    std::string shownUrl;
    std::string shownKeywords;
    WhenDialogOpens([&](QDialog* dialog) {
        shownUrl = qobject_cast<QLineEdit*>(ControlById(dialog, kUrlPropertiesUrl))->text().toStdString();
        shownKeywords = qobject_cast<QPlainTextEdit*>(ControlById(dialog, kUrlPropertiesKeywords))->toPlainText().toStdString();
        SetBox(dialog, kUrlPropertiesTitle, QStringLiteral(" New "));
        SetBox(dialog, kUrlPropertiesUrl, QStringLiteral("http://new/"));
        SetBox(dialog, kUrlPropertiesKeywords, QStringLiteral(" one  two "));
        Click(dialog, kIdOk);
    });
    Commands().EditUrlProperties();
    EXPECT_EQ(shownUrl, "http://old/");
    // Each keyword is followed by a blank, the last one too, so k1 and k2 are shown with a blank
    // at the end.
    EXPECT_EQ(shownKeywords, "k1 k2 ");
    EXPECT_EQ(FileBytes(QStringLiteral("Favorites/page.url")), "[InternetShortcut]\r\nURL=http://new/\r\nIconIndex=2\r\n");
    const PictureRecord& record = Record("page.url");
    // The title is stored as typed, blanks at both ends included, unlike the keywords.
    EXPECT_EQ(record.title, " New ");
    // The split leaves an empty field between the two blanks; the library keeps no empty keyword.
    EXPECT_EQ(record.keywords, (std::vector<std::string>{"one", "two"}));
}

TEST_F(PropertiesTest, CancelOrAFailedWriteKeepsTheRecord)
{
    // A folder in the file's place: the shortcut cannot be written.
    QDir().mkpath(dir.File(QStringLiteral("Favorites/page.url")));
    // Cancel runs first and OK second on the same record. OK reaches the write, which fails on the
    // folder, so the record must not change before the file has been written.
    for (int button : {kIdCancel, kIdOk}) {
        WhenDialogOpens([button](QDialog* dialog) {
            SetBox(dialog, kUrlPropertiesTitle, QStringLiteral("Changed"));
            SetBox(dialog, kUrlPropertiesUrl, QStringLiteral("http://x/"));
            SetBox(dialog, kUrlPropertiesKeywords, QStringLiteral("z"));
            Click(dialog, button);
        });
        Commands().EditUrlProperties();
        EXPECT_EQ(Record("page.url").title, "Old");
        EXPECT_EQ(Record("page.url").keywords, (std::vector<std::string>{"k1", "k2"}));
    }
    // Counted over both rounds: Cancel is silent and the failed write is told once.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(prompts.Messages()[0].starts_with("Add URL Error2:"));
}

TEST_F(WindowCommandsTest, ExportAnsweredNoCopiesNothingAndOntoItselfIsRefused)
{
    WriteFile(QStringLiteral("Favorites/a.url"), "lib");
    WriteFile(QStringLiteral("user/Favorites/mine.url"), "mine");
    const std::string user = dir.File(QStringLiteral("user/Favorites")).toStdString();
    // The destination is replaced by a folder inside the test's own directory. The lambda holds a
    // reference to the local string, so that string must outlive each export that uses it.
    Commands().userFavorites = [&] { return user; };

    prompts.AnswerButton(kIdNo);
    Commands().OnExportToIeFavorites();
    EXPECT_EQ(FileBytes(QStringLiteral("user/Favorites/a.url")), "<missing>");
    ASSERT_FALSE(prompts.Messages().empty());
    // The question has to name the folder that would be written to.
    EXPECT_NE(prompts.Messages().back().find(user), std::string::npos) << prompts.Messages().back();

    prompts.AnswerButton(kIdYes);
    Commands().OnExportToIeFavorites();
    EXPECT_EQ(FileBytes(QStringLiteral("user/Favorites/a.url")), "lib");
    // The export adds to the destination: a file that exists only there is left as it was.
    EXPECT_EQ(FileBytes(QStringLiteral("user/Favorites/mine.url")), "mine");

    const std::string library = dir.File(QStringLiteral("Favorites")).toStdString();
    Commands().userFavorites = [&] { return library; };
    // Called directly, with no answer queued. Source and destination are the same folder here, so
    // it returns false and the library file keeps its bytes.
    EXPECT_FALSE(Commands().ExportToIeFavorites());
    EXPECT_EQ(FileBytes(QStringLiteral("Favorites/a.url")), "lib");
    // An empty destination path is refused as well.
    Commands().userFavorites = [] { return std::string(); };
    EXPECT_FALSE(Commands().ExportToIeFavorites());
}

// Stands in for the desktop, so no test starts a real viewer.
class ReadMeRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QString> opened;
public slots:
    // QDesktopServices finds this slot by its name through the meta-object, so it must stay a slot
    // taking a QUrl, and its name must match the string given to setUrlHandler.
    void Open(const QUrl& url) { opened.push_back(url.toLocalFile()); }
};

TEST_F(WindowCommandsTest, ReadMeOpensFromTheProgramFolderWhateverTheCurrentFolderAndAMissingOneIsSaid)
{
    ReadMeRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    const QString kept = QDir::currentPath();
    // Moves away from the program folder, so a ReadMe.txt looked up relative to the current folder
    // would not be found.
    QDir::setCurrent(QDir::tempPath());
    Commands().OnOpenReadMe();
    // With no file there, nothing is handed to the desktop and the one message names the file.
    EXPECT_TRUE(desktop.opened.empty());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].find("ReadMe.txt"), std::string::npos);

    WriteFile(QStringLiteral("ReadMe.txt"), "read me");
    Commands().OnOpenReadMe();
    // The current folder and the URL handler belong to the whole process, so both are put back
    // ahead of the closing checks, where a failed ASSERT would return early.
    QDir::setCurrent(kept);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(QFileInfo(desktop.opened[0]).absoluteFilePath(), QFileInfo(dir.File(QStringLiteral("ReadMe.txt"))).absoluteFilePath());
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

// No name pattern tells a program on this system, so the chooser checks the file's
// permission: a file that cannot run is refused with a message and the box keeps its text.
TEST_F(WindowCommandsTest, BrowseTakesOnlyAProgramAndCancelThereKeepsTheBox)
{
    WriteFile(QStringLiteral("tools/view"), "#!/bin/sh\n");
    // The owner's execute permission is what makes this file a program to the chooser; notes.txt
    // is written without it.
    ASSERT_TRUE(QFile::setPermissions(dir.File(QStringLiteral("tools/view")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WriteFile(QStringLiteral("tools/notes.txt"), "text");
    const std::string program = StoredPath(dir.File(QStringLiteral("tools/view")));
    const std::string text = StoredPath(dir.File(QStringLiteral("tools/notes.txt")));
    window->Settings().OtherApplication = "C:\\old.exe";
    std::string shown[3];
    WhenDialogOpens([&](QDialog* dialog) {
        // Reads the box afresh on each call, so shown records its text after each of the three
        // visits to the chooser.
        const auto box = [dialog] { return qobject_cast<QLineEdit*>(ControlById(dialog, kPrefsApplication))->text().toStdString(); };
        prompts.AnswerCancel();
        Click(dialog, kPrefsBrowseApplication);
        shown[0] = box();
        prompts.AnswerPath(text);
        Click(dialog, kPrefsBrowseApplication);
        shown[1] = box();
        prompts.AnswerPath(program);
        Click(dialog, kPrefsBrowseApplication);
        shown[2] = box();
        Click(dialog, kIdOk);
    });
    Commands().OnPreferences();
    EXPECT_EQ(shown[0], "C:\\old.exe");
    EXPECT_EQ(shown[1], "C:\\old.exe");
    EXPECT_EQ(shown[2], program);
    EXPECT_EQ(window->Settings().OtherApplication, program);
    // Three choosers, cancelled, refused and accepted, plus the message for the refused file make
    // four records.
    ASSERT_EQ(prompts.Records().size(), 4u);
    EXPECT_EQ(prompts.Records()[0].caption, "C:\\old.exe");
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(kNotExecutableString) + text});
}

TEST_F(WindowCommandsTest, DistributionPageOpensInANewTab)
{
    Commands().OnOpenDistributionPage();
    ASSERT_EQ(web.urls.size(), 1u);
    EXPECT_TRUE(web.urls[0].newTab);
}

}  // namespace

#include "window_commands_gui_test.moc"
