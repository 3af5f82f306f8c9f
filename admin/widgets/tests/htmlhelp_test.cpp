// Help: topics by context number, the default topic, and help that is not
// installed said at every request until it is installed.
#include "admin/widgets/htmlhelp.h"

#include "platform/msgbox/messageboxscript.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's browser: records what it was asked to open.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // With this handler registered for the file scheme, QDesktopServices::openUrl hands local
    // pages to open() instead of the desktop; the destructor removes it so later tests get the
    // default handling.
    BrowserRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~BrowserRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QStringList m_opened;

public slots:
    // Only the file name is kept, so expectations do not depend on the temporary folder's path.
    void open(const QUrl &url) { m_opened << QFileInfo(url.toLocalFile()).fileName(); }
};

void writeFile(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write("<html><body>help</body></html>");
}

class InstalledHelp : public ::testing::Test {
protected:
    // The help file admin.chm is looked up as the folder admin, where context 224 has its own page
    // and index.html is the default topic.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QDir(m_folder.path()).mkdir(QStringLiteral("admin"));
        writeFile(m_folder.filePath(QStringLiteral("admin/index.html")));
        writeFile(m_folder.filePath(QStringLiteral("admin/224.html")));
    }
    QTemporaryDir m_folder;
    BrowserRecorder m_browser;
};

} // namespace

TEST_F(InstalledHelp, OpensTheTopicOfAContext)
{
    CHtmlHelp help(m_folder.path());
    // Show returns non-zero when a page was opened.
    EXPECT_NE(help.Show(QStringLiteral("admin.chm"), HH_HELP_CONTEXT, 224), 0);
    EXPECT_EQ(m_browser.m_opened, QStringList{QStringLiteral("224.html")});
}

TEST_F(InstalledHelp, OpensTheDefaultTopicForNoContextOrAnUnknownOne)
{
    CHtmlHelp help(m_folder.path());
    EXPECT_NE(help.Show(QStringLiteral("admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    // No 262.html exists, so context 262 falls back to index.html.
    EXPECT_NE(help.Show(QStringLiteral("admin.chm"), HH_HELP_CONTEXT, 262), 0);
    EXPECT_EQ(m_browser.m_opened, (QStringList{QStringLiteral("index.html"), QStringLiteral("index.html")}));
}

TEST_F(InstalledHelp, RefusesPathsAndUnknownCommandsWithoutGivingUp)
{
    CHtmlHelp help(m_folder.path());
    MessageBoxScript script;
    // Names with folder parts are refused: Show returns 0, shows no box and opens nothing.
    EXPECT_EQ(help.Show(QStringLiteral("../admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    EXPECT_EQ(help.Show(QStringLiteral("sub/admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    // A command other than the two used elsewhere is refused the same silent way.
    EXPECT_EQ(help.Show(QStringLiteral("admin.chm"), 0x12, 0), 0);
    EXPECT_TRUE(script.transcript().empty());
    EXPECT_TRUE(m_browser.m_opened.isEmpty());
}

TEST(HtmlHelp, NotInstalledIsSaidAtEveryRequestAndFoundOnceInstalled)
{
    QTemporaryDir empty;
    BrowserRecorder browser;
    CHtmlHelp help(empty.path());
    MessageBoxScript script;
    // Two answers are scripted, one for each box the two requests show.
    script.answer({IDOK, IDOK});
    EXPECT_EQ(help.Show(QStringLiteral("admin.chm"), HH_HELP_CONTEXT, 213), 0);
    EXPECT_EQ(help.Show(QStringLiteral("admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    ASSERT_EQ(script.transcript().size(), 2) << "the second request is answered too";
    for (const auto &shown : script.transcript()) {
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Help is not installed")));
        // The folder the pages go in, as the manual page and the package name it.
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("belong in the folder %1.")
                                            .arg(QDir(empty.path()).filePath(QStringLiteral("admin/")))))
            << shown.text.toStdString();
        EXPECT_EQ(shown.type, UINT(MB_ICONINFORMATION));
    }

    // Installed while the program runs: the next request opens it.
    QDir(empty.path()).mkdir(QStringLiteral("admin"));
    writeFile(empty.filePath(QStringLiteral("admin/index.html")));
    // Once the page exists, the same object finds it without a box, so a failed lookup is not
    // remembered.
    EXPECT_NE(help.Show(QStringLiteral("admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    EXPECT_EQ(script.transcript().size(), 2);
    EXPECT_EQ(browser.m_opened.size(), 1);
}

TEST(HtmlHelp, TheProgramsHelpFolderComesFromTheEnvironment)
{
    QTemporaryDir folder;
    // DefaultFolder reads this variable, and CallHtmlHelp without a window uses that folder; the
    // folder is empty, so both calls report help as not installed.
    qputenv("VERBANTA_HELP_DIR", folder.path().toLocal8Bit());
    EXPECT_EQ(CHtmlHelp::DefaultFolder(), folder.path());
    MessageBoxScript script;
    script.answer({IDOK, IDOK});
    EXPECT_EQ(CallHtmlHelp(nullptr, QStringLiteral("admin.chm"), HH_DISPLAY_TOPIC, 0), 0);
    EXPECT_EQ(CallHtmlHelp(nullptr, QStringLiteral("admin.chm"), HH_HELP_CONTEXT, 224), 0);
    EXPECT_EQ(script.transcript().size(), 2);
    // The variable is removed so later tests do not see it.
    qunsetenv("VERBANTA_HELP_DIR");
}

#include "htmlhelp_test.moc"
