// The alias dialogs against the simulator's demo aliases: the applications
// each add/edit dialog offers (aliases that lead nowhere, in a circle or to
// themselves left out, the edited alias never offering itself), the exact
// commands a save sends (parameters of several words in braces, names
// quoted as data), nothing sent for an unchanged edit, a refused edit that
// puts the old alias back; the template editor's list and its session,
// ended however the dialog closes; the IVR alias editor's adding, editing
// and deletion; both editors without a session of their own.
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/testsupport/uatoolstestbase.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/uatools/aliases/ivraliasdlg.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/uatools/aliases/notifytemplateeditordlg.h"
#include "admin/uatools/aliases/templatedlg.h"
#include "platform/mfc/valuefield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

// Given to each template dialog as its applications; they head its list, ahead of the templates
// that lead to them.
const QStringList kNotificationApps{"Pager", "Phone", "Email"};
// Level 0x80 with the notification-template permission; and without it.
constexpr quint32 kTopRights = 0x80FFFFFF;
// 0xEF leaves bit 0x10 clear, while the top byte 0x80 still passes the level check, so only the
// permission differs.
constexpr quint32 kNoTemplateRights = 0x800000EF;

// m_boxes answers message boxes in turn and records their texts; m_dialogs runs a handler on a
// dialog of the given type once it shows.
class AliasDialogs : public UAToolsTestBase {
protected:
    static QStringList items(QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    static QComboBox *applications(CAliasEditDlg *d)
    {
        return d->GetDlgItem<QComboBox>(CAliasEditDlg::IDC_APPLICATION);
    }
    static QLineEdit *edit(CDialog *d, int id) { return d->GetDlgItem<QLineEdit>(id); }
    static void pick(QComboBox *combo, const QString &text)
    {
        // Only an exact, case-sensitive match counts; a missing item fails the test and leaves the
        // helper.
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not raise activated, which the dialogs listen to, so it is raised
        // here as a user's choice would raise it.
        emit combo->activated(index);
    }
    // The alias commands and the alias reads the server received.
    QStringList aliasChanges() const
    {
        QStringList found;
        for (const QString &text : m_simulator->commandTexts())
            if (text.startsWith("AddAlias") || text.startsWith("RemoveAlias"))
                found.append(text);
        return found;
    }
    QString alias(const QString &name)
    {
        // The record the server holds now, as text, for instance "Beeper Phone {}" after an edit.
        return m_session->Execute("GetAlias " + TclBareWord(name)).ServerText();
    }

    // Runs a template dialog; `action` acts on it while it shows.
    int runTemplate(const QString &name, int mode, const std::function<void(CTemplateDlg *)> &action)
    {
        // Active as under an administrator's hand, so that leaving a field
        // checks it.
        m_dialogs.on<CTemplateDlg>([action](CTemplateDlg *d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            action(d);
        });
        // The handler is registered before DoModal, which blocks until the dialog ends; pending()
        // at zero shows that it ran. One session serves as both channels.
        CTemplateDlg dialog(*m_session, *m_session, kNotificationApps, nullptr, name, mode);
        const int result = dialog.DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
        // Read after the dialog has ended, so the tests see the name it ended with.
        m_added = dialog.GetName();
        return result;
    }
    QString m_added;
};

TEST_F(AliasDialogs, TemplateDialogOffersNotificationAppsAndTheTemplatesThatLeadToThem)
{
    runTemplate(QString(), CTemplateDlg::ModeAdd, [](CTemplateDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Add Template");
        // The three notification applications keep their order, followed by the two demo templates
        // that lead to them.
        EXPECT_EQ(items(applications(d)), (QStringList{"Pager", "Phone", "Email", "Beeper", "NightPager"}));
        EXPECT_TRUE(edit(d, CAliasEditDlg::IDC_NAME)->isEnabled());
        screenshot(d, "template-dialog.png");
        click(d, IDCANCEL);
    });
    // Cancel on an untouched dialog sends nothing and asks nothing.
    EXPECT_TRUE(aliasChanges().isEmpty());
}

TEST_F(AliasDialogs, IvrAliasDialogOffersTheServersApplicationsAndTheirAliases)
{
    m_dialogs.on<CIvrAliasDlg>([](CIvrAliasDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Edit IVR Alias");
        // Operator's own name is never offered; the circle, the mirror and
        // the ghost lead nowhere.
        const QStringList offered = items(applications(d));
        // The first seven are the server's applications; the aliases that resolve come after them.
        EXPECT_EQ(offered.mid(0, 7), (QStringList{"Voicemail", "AutoAttendant", "Directory", "Pager", "Phone",
                                                  "Email", "Transfer"}));
        for (const char *left : {"Operator", "LoopA", "LoopB", "Mirror", "Ghost"})
            EXPECT_FALSE(offered.contains(left)) << left;
        for (const char *kept : {"Beeper", "NightPager", "ASRAADirectorySync"})
            EXPECT_TRUE(offered.contains(kept)) << kept;
        // Operator's record "Operator Transfer 0" selects Transfer and fills the parameter with
        // "0".
        EXPECT_EQ(applications(d)->currentText(), "Transfer");
        EXPECT_EQ(edit(d, CAliasEditDlg::IDC_PARAMETER)->text(), "0");
        EXPECT_FALSE(edit(d, CAliasEditDlg::IDC_NAME)->isEnabled());
        screenshot(d, "ivr-alias-dialog.png");
        click(d, IDOK);
    });
    CIvrAliasDlg dialog(*m_session, *m_session, nullptr, "Operator", CIvrAliasDlg::ModeEdit);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_dialogs.pending(), 0);
    // OK with nothing changed ends the dialog without a save.
    EXPECT_TRUE(aliasChanges().isEmpty()) << "nothing changed, nothing sent";
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// One template to add: its name, its parameter, and the exact command expected for it.
struct ParameterCase {
    const char *name;
    const char *parameter;
    const char *sent;
};

class TemplateParameters : public AliasDialogs, public testing::WithParamInterface<ParameterCase> {};

TEST_P(TemplateParameters, AddsTheTemplateWithItsParameterAsOneWord)
{
    const ParameterCase &c = GetParam();
    EXPECT_EQ(runTemplate(QString(), CTemplateDlg::ModeAdd,
                          [&](CTemplateDlg *d) {
                              type(edit(d, CAliasEditDlg::IDC_NAME), c.name);
                              pick(applications(d), "Beeper");
                              type(edit(d, CAliasEditDlg::IDC_PARAMETER), c.parameter);
                              click(d, IDOK);
                          }),
              IDOK);
    // Exactly one command is sent, since an add never removes first.
    EXPECT_EQ(aliasChanges(), QStringList{c.sent});
    EXPECT_EQ(m_added, c.name);
    const QStringList stored = *CTclList().SplitList(alias(c.name));
    // Read back and split as a Tcl list, the parameter comes back as typed, whatever quoting it
    // was sent with.
    EXPECT_EQ(stored, (QStringList{c.name, "Beeper", c.parameter}));
}

// A plain number goes bare. A blank, a bracket or a dollar puts the word in braces. A lone closing
// brace cannot sit inside braces, so it is escaped with a backslash.
INSTANTIATE_TEST_SUITE_P(
    Words, TemplateParameters,
    testing::Values(ParameterCase{"Weekend", "5551234", "AddAlias Weekend Beeper 5551234"},
                    ParameterCase{"Weekend", "call me", "AddAlias Weekend Beeper {call me}"},
                    ParameterCase{"Odd[x]", "$y", "AddAlias {Odd[x]} Beeper {$y}"},
                    ParameterCase{"Brace", "a}b", "AddAlias Brace Beeper a\\}b"}));

class RefusedNames : public AliasDialogs, public testing::WithParamInterface<const char *> {};

TEST_P(RefusedNames, RefusesANameWithABlankOrOneTakenBeforeSendingAnything)
{
    const QString name = GetParam();
    // The refusal; then Cancel asks before dropping the application chosen.
    m_boxes->answer({IDOK, IDOK});
    EXPECT_EQ(runTemplate(QString(), CTemplateDlg::ModeAdd,
                          [&](CTemplateDlg *d) {
                              type(edit(d, CAliasEditDlg::IDC_NAME), name);
                              pick(applications(d), "Pager");
                              click(d, IDOK);
                              click(d, IDCANCEL);
                          }),
              IDCANCEL);
    // "Night Shift" is taken by no one, so it passes the name check and is refused by save for its
    // blank. The other three fail the name check at OK.
    const QString expected =
        name == "Night Shift"
            ? QStringLiteral("Invalid name.  Please reenter the template name")
            : QStringLiteral("The name '%1' already exists. Please enter a new name.").arg(name);
    EXPECT_EQ(m_boxes->texts(), (QStringList{expected, "Discard changes?"}));
    EXPECT_TRUE(aliasChanges().isEmpty());
    // Operator is still the IVR alias it was.
    EXPECT_EQ(alias("Operator"), "Operator Transfer 0");
}

// A name with a blank; an IVR alias the template list does not offer; a
// template; a notification application.
INSTANTIATE_TEST_SUITE_P(Names, RefusedNames, testing::Values("Night Shift", "Operator", "Beeper", "Pager"));

TEST_F(AliasDialogs, LeavingATakenNameForAnotherFieldRefusesItThere)
{
    m_boxes->answer(IDOK);
    runTemplate(QString(), CTemplateDlg::ModeAdd, [&](CTemplateDlg *d) {
        type(edit(d, CAliasEditDlg::IDC_NAME), "Beeper");
        // Moving focus to the parameter raises EN_KILLFOCUS for the name, so the check runs
        // without OK.
        edit(d, CAliasEditDlg::IDC_PARAMETER)->setFocus();
        EXPECT_EQ(m_boxes->texts(),
                  QStringList{"The name 'Beeper' already exists. Please enter a new name."});
        // The name goes back to the last accepted one, which is empty in add mode.
        EXPECT_EQ(edit(d, CAliasEditDlg::IDC_NAME)->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), edit(d, CAliasEditDlg::IDC_NAME));
        click(d, IDCANCEL);
    });
    // Cancel asks nothing: with the name reset and no application chosen, the dialog holds no
    // changes.
    EXPECT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(aliasChanges().isEmpty());
}

TEST_F(AliasDialogs, EditNeverOffersTheEditedTemplateAndReplacesIt)
{
    EXPECT_EQ(runTemplate("Beeper", CTemplateDlg::ModeEdit,
                          [](CTemplateDlg *d) {
                              EXPECT_EQ(d->windowTitle(), "Edit Template");
                              // The edited template is left out of its own choices, and its stored
                              // target, Pager, is current.
                              EXPECT_FALSE(items(applications(d)).contains("Beeper"));
                              EXPECT_EQ(applications(d)->currentText(), "Pager");
                              pick(applications(d), "Phone");
                              click(d, IDOK);
                          }),
              IDOK);
    // Beeper had an empty parameter, which goes back as {}.
    EXPECT_EQ(aliasChanges(), (QStringList{"RemoveAlias Beeper", "AddAlias Beeper Phone {}"}));
    EXPECT_EQ(alias("Beeper"), "Beeper Phone {}");
}

// A parameter too long to edit here (just past the bound, and of megabytes)
// shows bounded with its length, refuses a key with a word, and goes back
// whole when the application is changed.
TEST_F(AliasDialogs, AParameterTooLongToEditShowsBoundedAndGoesBackWhole)
{
    // One length just past ValueField::kLongestEditedLine, and one of two mebibytes; SCOPED_TRACE
    // adds the length to any failure.
    for (const qsizetype length : {ValueField::kLongestEditedLine + 1, qsizetype(2 * 1024 * 1024)}) {
        SCOPED_TRACE(length);
        const QString parameter(length, u'p');
        // Each round seeds its own alias and clears the log, so aliasChanges sees only this round.
        m_simulator->seed("alias Wide Pager " + parameter);
        m_simulator->clearLog();
        // Boxes pile up across rounds; only those after `told` belong to this one.
        const qsizetype told = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        EXPECT_EQ(runTemplate("Wide", CTemplateDlg::ModeEdit,
                              [&](CTemplateDlg *d) {
                                  QLineEdit *field = edit(d, CAliasEditDlg::IDC_PARAMETER);
                                  EXPECT_EQ(field->text(), ValueField::BoundedText(parameter));
                                  field->setFocus();
                                  QTest::keyClick(field, Qt::Key_End);
                                  // Typing into the bounded field is refused with a box that gives
                                  // the length.
                                  QTest::keyClick(field, Qt::Key_7);
                                  EXPECT_EQ(m_boxes->texts().mid(told),
                                            QStringList{ValueField::TooLongText(length)});
                                  pick(applications(d), "Phone");
                                  click(d, IDOK);
                              }),
                  IDOK);
        const QStringList changes = aliasChanges();
        ASSERT_EQ(changes.size(), 2);
        EXPECT_EQ(changes.first(), "RemoveAlias Wide");
        // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints the size and not megabytes of
        // text.
        EXPECT_TRUE(changes.last() == "AddAlias Wide Phone " + parameter) << changes.last().size() << " characters";
    }
}

TEST_F(AliasDialogs, ARefusedEditPutsTheOldTemplateBack)
{
    // A server that refuses templates of the phone application.
    m_simulator->seed("script {rename AddAlias _AddAlias\nproc AddAlias {name target {param {}}} {\n"
                      "if {$target eq {Phone}} {error {AddAlias !ERROR Phone takes no templates}}\n"
                      "_AddAlias $name $target $param}}");
    connectSession();
    // The refusal; then Cancel asks before dropping the edit.
    m_boxes->answer({IDOK, IDOK});
    EXPECT_EQ(runTemplate("Beeper", CTemplateDlg::ModeEdit,
                          [](CTemplateDlg *d) {
                              pick(applications(d), "Phone");
                              type(edit(d, CAliasEditDlg::IDC_PARAMETER), "x");
                              click(d, IDOK);
                              // The dialog stays open with the refusal shown.
                              EXPECT_TRUE(d->isVisible());
                              click(d, IDCANCEL);
                          }),
              IDCANCEL);
    // The removal, the refused addition, then the old record put back with its empty parameter.
    EXPECT_EQ(aliasChanges(),
              (QStringList{"RemoveAlias Beeper", "AddAlias Beeper Phone x", "AddAlias Beeper Pager {}"}));
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts().first().contains("Phone takes no templates"));
    EXPECT_EQ(m_boxes->texts().last(), "Discard changes?");
    // The server holds Beeper as it was before the edit.
    EXPECT_EQ(alias("Beeper"), "Beeper Pager {}");
}

// Edit IVR Alias with one of its commands held by the server and the wait
// cancelled by the administrator: the dialog says so; after a write, that
// it is not known what the server did, and it puts nothing back that could
// overwrite what the server may hold.
struct HeldAliasCommand {
    // The command word that is held, the box it leads to, and the alias changes the server then
    // received.
    const char *word;
    const char *told;
    QStringList sent;
};

// Gives gtest the command word to print in place of the struct's bytes.
void PrintTo(const HeldAliasCommand &row, std::ostream *out)
{
    *out << row.word;
}

class HeldAliasCommands : public AliasDialogs, public testing::WithParamInterface<HeldAliasCommand> {};

TEST_P(HeldAliasCommands, ACancelledWaitIsToldAndNothingIsPutBack)
{
    CSessionSettings settings = quickSettings();
    // The wait notice shows after 200 ms, well within the 5000 ms the held reply takes, so the
    // canceller has a notice to cancel.
    settings.waitNoticeDelayMs = 200;
    // A session of the test's own, connected with these settings in place of the fixture's.
    m_session = std::make_unique<CZELTSession>(settings);
    m_session->Connect(CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"});
    // Cleared, so only the dialog's commands are counted.
    m_simulator->clearLog();
    m_simulator->delayNextReply(5000, QString::fromLatin1(GetParam().word));
    // An empty list of sent commands marks the GetAlias case: the read is held, so OK is off and
    // no edit is tried.
    const bool readHeld = GetParam().sent.isEmpty();
    // What is told; after an edit, Cancel asks before dropping it.
    m_boxes->answer(IDOK);
    if (!readHeld)
        m_boxes->answer(IDOK);
    m_dialogs.on<CIvrAliasDlg>([readHeld](CIvrAliasDlg *d) {
        EXPECT_EQ(d->GetDlgItem(IDOK)->isEnabled(), !readHeld);
        if (!readHeld) {
            pick(applications(d), "Directory");
            click(d, IDOK);
            // save returned false after the unknown outcome, so the dialog is still open.
            EXPECT_TRUE(d->isVisible()) << "the dialog stays with the edit";
        }
        click(d, IDCANCEL);
    });
    WaitNoticeCanceller administrator;
    CIvrAliasDlg dialog(*m_session, *m_session, nullptr, "Operator", CIvrAliasDlg::ModeEdit);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(administrator.cancelled(), 1);
    QStringList told{QString::fromUtf8(GetParam().told)};
    if (!readHeld)
        told.append("Discard changes?");
    EXPECT_EQ(m_boxes->texts(), told);
    // The removal case sends no addition, and the addition case puts nothing back.
    EXPECT_EQ(aliasChanges(), GetParam().sent);
}

// Each case is named by its held word, as in
// Commands/HeldAliasCommands.ACancelledWaitIsToldAndNothingIsPutBack/GetAlias.
INSTANTIATE_TEST_SUITE_P(
    Commands, HeldAliasCommands,
    testing::Values(
        HeldAliasCommand{"GetAlias",
                         "Alias Operator could not be read: The wait for the answer was cancelled.\n"
                         "It is kept as the server holds it.",
                         {}},
        HeldAliasCommand{"RemoveAlias",
                         "The wait for the answer was cancelled.\nIt is not known whether alias Operator was "
                         "removed (a change removes it and adds it anew).",
                         {"RemoveAlias Operator"}},
        HeldAliasCommand{"AddAlias",
                         "The wait for the answer was cancelled.\nIt is not known whether alias Operator was "
                         "stored anew (the server removed it first).",
                         {"RemoveAlias Operator", "AddAlias Operator Directory 0"}}),
    [](const testing::TestParamInfo<HeldAliasCommand> &row) { return std::string(row.param.word); });

class TemplateEditor : public AliasDialogs {
protected:
    // The credentials that each editor's own session logs in with.
    CLoginCredentials login() const { return {m_simulator->host(), "Cardomel", "Cardomel"}; }
    static QComboBox *templates(CNotifyTemplateEditorDlg *d)
    {
        return d->GetDlgItem<QComboBox>(CNotifyTemplateEditorDlg::IDC_TEMPLATES);
    }
};

TEST_F(TemplateEditor, ListsTheTemplatesSortedWithAddOnlyForTemplateRights)
{
    for (const quint32 rights : {kTopRights, kNoTemplateRights}) {
        m_dialogs.on<CNotifyTemplateEditorDlg>([&](CNotifyTemplateEditorDlg *d) {
            // The same two templates, sorted, whatever the rights.
            EXPECT_EQ(items(templates(d)), (QStringList{"Beeper", "NightPager"}));
            // Add follows the rights; Edit waits for a name to be picked.
            EXPECT_EQ(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_ADD)->isEnabled(), rights == kTopRights);
            EXPECT_FALSE(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_EDIT)->isEnabled());
            pick(templates(d), "NightPager");
            EXPECT_TRUE(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_EDIT)->isEnabled());
            if (rights == kTopRights)
                screenshot(d, "template-editor.png");
            click(d, CNotifyTemplateEditorDlg::IDC_CLOSE);
        });
        CNotifyTemplateEditorDlg dialog(*m_session, login(), kNotificationApps, rights);
        dialog.DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
    }
}

TEST_F(TemplateEditor, EndsItsOwnSessionHoweverItClosesAndTheApplicationsGoesOn)
{
    const int before = m_simulator->connectionCount();
    // The Close button, Escape and the close box; each must end the editor's own session.
    const std::function<void(CNotifyTemplateEditorDlg *)> closes[] = {
        [](CNotifyTemplateEditorDlg *d) { click(d, CNotifyTemplateEditorDlg::IDC_CLOSE); },
        [](CNotifyTemplateEditorDlg *d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](CNotifyTemplateEditorDlg *d) { d->close(); },
    };
    for (const auto &close : closes) {
        m_dialogs.on<CNotifyTemplateEditorDlg>([&](CNotifyTemplateEditorDlg *d) {
            // While the editor is open, it holds one link more than the test's own session.
            EXPECT_EQ(m_simulator->connectionCount(), before + 1);
            ASSERT_NE(d->Session(), nullptr);
            close(d);
        });
        CNotifyTemplateEditorDlg dialog(*m_session, login(), kNotificationApps, kTopRights);
        dialog.DoModal();
        EXPECT_EQ(m_dialogs.pending(), 0);
        // After the close the editor has no session, and WaitFor polls until the server's count
        // drops back.
        EXPECT_EQ(dialog.Session(), nullptr);
        EXPECT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == before; }));
    }
    // Ending the editor's session leaves the application's session connected and answering.
    EXPECT_EQ(m_session->GetState(), CZELTSession::StateConnected);
    EXPECT_FALSE(m_session->Execute("GetAliasList").IsRefused());
}

TEST_F(TemplateEditor, AddsATemplateAndSelectsIt)
{
    // The first handler clicks Add once the editor is on top, the template dialog's handler adds
    // Evening, and the editor's second handler checks the result.
    m_dialogs.on<CNotifyTemplateEditorDlg>(
        [](CNotifyTemplateEditorDlg *d) { clickWhenOnTop(d, CNotifyTemplateEditorDlg::IDC_ADD); });
    m_dialogs.on<CTemplateDlg>([](CTemplateDlg *d) {
        type(edit(d, CAliasEditDlg::IDC_NAME), "Evening");
        pick(applications(d), "NightPager");
        click(d, IDOK);
    });
    QPointer<CNotifyTemplateEditorDlg> shown;
    m_dialogs.on<CNotifyTemplateEditorDlg>([&](CNotifyTemplateEditorDlg *d) {
        // The list is read anew and sorted, so Evening falls between the other two.
        EXPECT_EQ(items(templates(d)), (QStringList{"Beeper", "Evening", "NightPager"}));
        EXPECT_EQ(templates(d)->currentText(), "Evening");
        EXPECT_EQ(d->GetTemplateName(), "Evening");
        EXPECT_TRUE(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_EDIT)->isEnabled());
        click(d, CNotifyTemplateEditorDlg::IDC_CLOSE);
    });
    CNotifyTemplateEditorDlg dialog(*m_session, login(), kNotificationApps, kTopRights);
    dialog.DoModal();
    EXPECT_EQ(m_dialogs.pending(), 0);
    // The add sends one AddAlias, with the empty parameter as {}.
    EXPECT_EQ(aliasChanges(), QStringList{"AddAlias Evening NightPager {}"});
}

TEST_F(TemplateEditor, IvrAliasEditorDeletesTheChosenAliasAndEndsItsSession)
{
    const int before = m_simulator->connectionCount();
    // The IVR editor is modeless and frees itself; the QPointer becomes null once it is deleted.
    auto *editor = new CIvrAliasEditorDlg(*m_session, login(), kTopRights);
    bool closed = false;
    // `closed` is emitted as the window is destroyed.
    QObject::connect(editor, &CIvrAliasEditorDlg::closed, [&] { closed = true; });
    QPointer<CIvrAliasEditorDlg> alive(editor);
    editor->Create();
    editor->show();
    auto *names = editor->GetDlgItem<QComboBox>(CIvrAliasEditorDlg::IDC_ALIASES);
    // The first four come in the server's order, not sorted.
    EXPECT_EQ(items(names).mid(0, 4),
              (QStringList{"Operator", "Beeper", "NightPager", "ASRAADirectorySync"}));
    // Delete stays off until a name is picked.
    EXPECT_FALSE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_DELETE)->isEnabled());
    // Ghost leads nowhere, yet the IVR editor lists it and can delete it.
    pick(names, "Ghost");
    screenshot(editor, "ivr-alias-editor.png");
    m_boxes->answer(IDYES);
    click(editor, CIvrAliasEditorDlg::IDC_DELETE);
    EXPECT_EQ(aliasChanges(), QStringList{"RemoveAlias Ghost"});
    EXPECT_FALSE(items(names).contains("Ghost"));
    // After the deletion the list is read anew and the selection cleared, so Delete is off again.
    EXPECT_FALSE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_DELETE)->isEnabled());
    EXPECT_EQ(m_boxes->texts(), QStringList{"Do you want to delete Ghost?"});
    click(editor, CIvrAliasEditorDlg::IDC_CLOSE);
    EXPECT_TRUE(closed);
    // WaitFor is needed because deleteLater frees the editor only once the event loop runs.
    EXPECT_TRUE(WaitFor([&] { return !alive; }));
    EXPECT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == before; }));
}

TEST_F(TemplateEditor, IvrAliasEditorSelectsTheAddedAliasAndEditsTheSelectedOne)
{
    auto *editor = new CIvrAliasEditorDlg(*m_session, login(), kTopRights);
    QPointer<CIvrAliasEditorDlg> alive(editor);
    editor->Create();
    editor->show();
    auto *names = editor->GetDlgItem<QComboBox>(CIvrAliasEditorDlg::IDC_ALIASES);
    EXPECT_FALSE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_EDIT)->isEnabled());
    m_dialogs.on<CIvrAliasDlg>([](CIvrAliasDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Add IVR Alias");
        type(edit(d, CAliasEditDlg::IDC_NAME), "Reception");
        pick(applications(d), "Transfer");
        click(d, IDOK);
    });
    // The add dialog's handler runs inside this click, which returns once that dialog ends.
    click(editor, CIvrAliasEditorDlg::IDC_ADD);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(aliasChanges(), QStringList{"AddAlias Reception Transfer {}"});
    // Listed in the server's order, chosen, and ready for Edit and Delete.
    EXPECT_EQ(items(names).last(), "Reception");
    EXPECT_EQ(names->currentText(), "Reception");
    EXPECT_EQ(editor->GetSelectedName(), "Reception");
    EXPECT_TRUE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_EDIT)->isEnabled());
    EXPECT_TRUE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_DELETE)->isEnabled());

    pick(names, "Operator");
    m_dialogs.on<CIvrAliasDlg>([](CIvrAliasDlg *d) {
        EXPECT_EQ(d->windowTitle(), "Edit IVR Alias");
        EXPECT_EQ(edit(d, CAliasEditDlg::IDC_NAME)->text(), "Operator");
        EXPECT_FALSE(edit(d, CAliasEditDlg::IDC_NAME)->isEnabled());
        click(d, IDCANCEL);
    });
    // Cancel on the untouched edit dialog sends nothing more and asks nothing.
    click(editor, CIvrAliasEditorDlg::IDC_EDIT);
    EXPECT_EQ(m_dialogs.pending(), 0);
    EXPECT_EQ(aliasChanges(), QStringList{"AddAlias Reception Transfer {}"});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();

    // Escape closes the window as Close does: its session ends and it goes.
    const int open = m_simulator->connectionCount();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !alive; }));
    EXPECT_TRUE(WaitFor([&] { return m_simulator->connectionCount() == open - 1; }));
}

TEST_F(TemplateEditor, WithoutASessionOfTheirOwnTheEditorsListButNeitherAddNorEdit)
{
    // A wrong password, so neither editor gets a session of its own.
    const CLoginCredentials refused{m_simulator->host(), "Cardomel", "not the password"};
    // Each refused login: the session's own box, then the editor's reason.
    m_boxes->answer({IDOK, IDOK, IDOK, IDOK});
    m_dialogs.on<CNotifyTemplateEditorDlg>([](CNotifyTemplateEditorDlg *d) {
        EXPECT_EQ(d->Session(), nullptr);
        // Listing goes through the application's session, so the templates still show.
        EXPECT_EQ(items(templates(d)), (QStringList{"Beeper", "NightPager"}));
        EXPECT_FALSE(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_ADD)->isEnabled());
        pick(templates(d), "Beeper");
        EXPECT_EQ(d->GetTemplateName(), "Beeper");
        // Edit stays off even after a name is picked.
        EXPECT_FALSE(d->GetDlgItem(CNotifyTemplateEditorDlg::IDC_EDIT)->isEnabled());
        click(d, CNotifyTemplateEditorDlg::IDC_CLOSE);
    });
    CNotifyTemplateEditorDlg dialog(*m_session, refused, kNotificationApps, kTopRights);
    dialog.DoModal();
    EXPECT_EQ(m_dialogs.pending(), 0);

    // The IVR editor deletes through the application's session all the same.
    auto *editor = new CIvrAliasEditorDlg(*m_session, refused, kTopRights);
    editor->Create();
    editor->show();
    EXPECT_EQ(editor->Session(), nullptr);
    EXPECT_FALSE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_ADD)->isEnabled());
    pick(editor->GetDlgItem<QComboBox>(CIvrAliasEditorDlg::IDC_ALIASES), "Ghost");
    EXPECT_FALSE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_EDIT)->isEnabled());
    EXPECT_TRUE(editor->GetDlgItem(CIvrAliasEditorDlg::IDC_DELETE)->isEnabled());
    ASSERT_EQ(m_boxes->texts().size(), 4) << m_boxes->texts().join('|').toStdString();
    // Both editors met the same refusal, two boxes each; the second editor's boxes repeat the
    // first's.
    EXPECT_EQ(m_boxes->texts().mid(2), m_boxes->texts().mid(0, 2)) << "the same refusal for each editor";
    m_boxes->answer(IDYES);
    click(editor, CIvrAliasEditorDlg::IDC_DELETE);
    // The deletion still reaches the server.
    EXPECT_EQ(aliasChanges(), QStringList{"RemoveAlias Ghost"});
    click(editor, CIvrAliasEditorDlg::IDC_CLOSE);
}

} // namespace
