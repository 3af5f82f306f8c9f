// The page tests' base; see pagetestbase.h.
#include "admin/useragents/pages/tests/pagetestbase.h"

#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/useragents/cosdoc.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "admin/useragents/pages/mailboxpages.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/dialogdefs.h"
#include "platform/mfc/propertypage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

// The simulator must exist before the session, because the session's settings take the simulator's
// port.
void PageTestBase::SetUp()
{
    SessionTestBase::SetUp();
    m_simulator = std::make_unique<testserver::SimulatorProcess>();
    m_session = std::make_unique<CZELTSession>(quickSettings(m_simulator->port()));
    m_session->Connect(login());
    m_services.userApps = QStringList{"Voicemail", "AutoAttendant", "Directory"};
    m_services.applicationChannel = m_session.get();
    m_services.mailboxRootText = "MB";
    m_services.serverTimeZone = m_session->ServerTimeZone();
    m_services.loginMailbox = 106;
    // Each code typed is recorded in m_codesAsked. The answer is m_codeAnswer, which stays empty
    // unless the test sets it.
    m_services.askSecurityCode = [this](QWidget *, const QString &typed) {
        m_codesAsked.append(typed);
        return m_codeAnswer;
    };
}

// Teardown is the reverse of construction. The sheet goes first because it talks through the
// document's channel, and the simulator goes last because the sessions are connected to it.
void PageTestBase::TearDown()
{
    m_sheet.reset();
    m_document.reset();
    m_session.reset();
    m_simulator.reset();
    SessionTestBase::TearDown();
}

CLoginCredentials PageTestBase::login() const
{
    return CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"};
}

void PageTestBase::openSheet(long number, int page)
{
    // The services are copied now, so each sheet keeps the values m_services had when it was
    // opened.
    const CMailboxPageServices services = m_services;
    // The server-variable lookup maps the two EmrId_MsgCopy names and EmrId_AIM_Normal to event
    // numbers; every other name gives an empty string.
    CAdminDoc::Account account{[](long) { return true; }, true, 0, [](const QString &name) {
                                   if (name == "EmrId_MsgCopy_Normal")
                                       return QStringLiteral("22");
                                   if (name == "EmrId_MsgCopy_Urgent")
                                       return QStringLiteral("58");
                                   if (name == "EmrId_AIM_Normal")
                                       return QStringLiteral("22");
                                   return QString();
                               }};
    m_document = m_cosEditor ? std::make_unique<CCOSDoc>(account) : std::make_unique<CAdminDoc>(account);
    ASSERT_TRUE(m_document->OnNewDocument(*m_session, login()));
    CServerCommandChannel *channel = m_document->Channel();
    // The sheet may talk through the test's wrapper, but settle still waits on the document's own
    // channel.
    if (m_wrapChannel)
        channel = m_wrapChannel(*channel);
    m_sheet = std::make_unique<CMailboxPps>(QStringLiteral("Mailbox Configuration"), channel,
                                            number, m_document.get(), nullptr, page);
    m_sheet->SetServerVariables(account.serverVariable);
    if (m_offerDirectorySync)
        m_sheet->SetApplicationChannel(m_session.get());
    m_sheet->SetPageFactory([services](CMailboxPps &sheet) { return CMailboxPages::Make(sheet, services); });
    m_sheet->AddPages();
    m_sheet->resize(900, 820);
    m_sheet->Create();
    m_sheet->show();
    // The sheet's shown number and the active page's mailbox must both report the box before the
    // test goes on.
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == number; })) << number;
    ASSERT_TRUE(waitUntil([&] {
        auto *shown = dynamic_cast<CInhPropertyPg *>(m_sheet->GetActivePage());
        return shown && shown->GetMailboxNumber() == number;
    }));
    settle();
    // The opening commands are kept aside and the live log is cleared, so received() sees only
    // what happened after opening.
    m_openingLog = m_simulator->commandLog();
    m_simulator->clearLog();
}

QList<testserver::LoggedCommand> PageTestBase::receivedWhileOpening(const QString &word) const
{
    QList<testserver::LoggedCommand> found;
    for (const testserver::LoggedCommand &command : m_openingLog)
        if (command.text.startsWith(word))
            found.append(command);
    return found;
}

// Matching is by prefix, so a word also matches longer command names that begin with it.
QStringList PageTestBase::received(const QString &word)
{
    QStringList found;
    for (const QString &text : m_simulator->commandTexts())
        if (text.startsWith(word))
            found.append(text);
    return found;
}

void PageTestBase::apply()
{
    QWidget *button = m_sheet->GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(button, nullptr);
    // Apply must be enabled, so a test whose edits left nothing pending fails here.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void PageTestBase::settle()
{
    // The document's channel and the application's session are both drained against the simulator.
    ASSERT_TRUE(SettleLinks({m_document->Channel(), m_session.get()}, *m_simulator));
}

void PageTestBase::click(int id)
{
    auto *page = dynamic_cast<CDialog *>(m_sheet->GetActivePage());
    auto *button = page ? page->GetDlgItem<QAbstractButton>(id) : nullptr;
    ASSERT_NE(button, nullptr) << id;
    // The click lands 6 pixels in from the left at half height, not at the button's centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void PageTestBase::type(int id, const QString &text)
{
    auto *page = dynamic_cast<CDialog *>(m_sheet->GetActivePage());
    auto *edit = page ? page->GetDlgItem<QLineEdit>(id) : nullptr;
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // Posted focus events run before the text is selected, so a focus-in handler cannot undo the
    // selection.
    DrainPostedEvents();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // Leaving the field: the focus goes to the mailbox-number field.
    page->GetDlgItem(1230)->setFocus();
    // Draining after the focus moves lets the field's leave-time handling run before type()
    // returns.
    DrainPostedEvents();
}

// Unlike type(), this neither drains events nor leaves the field, so any leave-time check has not
// run yet.
void PageTestBase::typeIn(int id, const QString &text)
{
    auto *page = dynamic_cast<CDialog *>(m_sheet->GetActivePage());
    auto *edit = page ? page->GetDlgItem<QLineEdit>(id) : nullptr;
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void PageTestBase::activate()
{
    m_sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
}

void PageTestBase::visitAnotherWindow(const std::function<void()> &whileAway)
{
    // The local widget is destroyed when the helper returns; the sheet is activated again only
    // after whileAway has run.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    DrainPostedEvents();
    whileAway();
    elsewhere.hide();
    activate();
}

void PageTestBase::choose(int id, const QString &text)
{
    auto *page = dynamic_cast<CDialog *>(m_sheet->GetActivePage());
    auto *combo = page ? page->GetDlgItem<QComboBox>(id) : nullptr;
    ASSERT_NE(combo, nullptr) << id;
    // The match is exact and case-sensitive, and a missing item fails before the combo is touched.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setFocus();
    // The list drops down and the item is clicked, as the administrator would.
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    // The click is sent only once the popup list is visible, and the helper returns only after it
    // has closed.
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    list->scrollTo(list->model()->index(index, 0));
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
}

void PageTestBase::saveScreenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // EXPECT is used so that a failed save is reported without stopping the test.
    EXPECT_TRUE(m_sheet->grab().save(folder + QLatin1Char('/') + name));
}
