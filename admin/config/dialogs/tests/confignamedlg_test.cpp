// The name dialogs: they hand back the name and whether the user changed
// it, and keep a name within 60 characters, saying so when a key past them
// is refused. The Add List Element dialog takes an element of any length.
#include "admin/config/dialogs/addanswermethoddlg.h"
#include "admin/config/dialogs/addintegrationgroupdlg.h"
#include "admin/config/dialogs/addivrhostdlg.h"
#include "admin/config/dialogs/addlistelementdlg.h"
#include "admin/config/dialogs/addnotifygroupdlg.h"
#include "admin/config/dialogs/switchtypedlg.h"
#include "admin/testsupport/appshelltestbase.h"
#include "platform/mfc/valuefield.h"

#include <QApplication>
#include <QClipboard>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The fixture runs each dialog modally with a scripted action registered for it. It also offers
// field lookup, button clicks and screenshots.
class ConfigNameDialogs : public AppShellTestBase {
protected:
    template <class Dialog> int run(Dialog &dialog, const std::function<void(Dialog *)> &action)
    {
        m_dialogs.on<Dialog>(action);
        const int result = dialog.DoModal();
        // Nothing registered on the script may be left pending once the modal run has returned.
        EXPECT_EQ(m_dialogs.pending(), 0);
        return result;
    }
    template <class Dialog> static QLineEdit *edit(Dialog *d)
    {
        // The template keyword is needed because GetDlgItem is a member template called on a
        // dependent type.
        return d->template GetDlgItem<QLineEdit>(Dialog::IDC_NAME);
    }
    static void click(CDialog *d, int id)
    {
        QTest::mouseClick(d->GetDlgItem<QPushButton>(id), Qt::LeftButton);
    }
    static void screenshot(QWidget *dialog, const QString &name)
    {
        SaveScreenshot(dialog, name);
    }
};

TEST_F(ConfigNameDialogs, OkUntouchedGivesThePresetNameUnchanged)
{
    CAddAnswerMethodDlg dialog;
    // Preset before DoModal, so the field opens showing it.
    dialog.m_strName = "Night";
    EXPECT_EQ(run<CAddAnswerMethodDlg>(dialog,
                                       [](CAddAnswerMethodDlg *d) {
                                           EXPECT_EQ(d->windowTitle(), "Add New Answer Method");
                                           EXPECT_EQ(edit(d)->text(), "Night");
                                           screenshot(d, "add-answer-method.png");
                                           click(d, IDOK);
                                       }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "Night");
    // m_bChanged is compared as an integer flag: 0 here for an untouched name, 1 after typing.
    EXPECT_EQ(dialog.m_bChanged, 0);
}

TEST_F(ConfigNameDialogs, TypingMarksTheNameChanged)
{
    CAddIntegrationGroupDlg dialog;
    EXPECT_EQ(run<CAddIntegrationGroupDlg>(dialog,
                                           [](CAddIntegrationGroupDlg *d) {
                                               EXPECT_EQ(d->windowTitle(),
                                                         "Add New Telephone System Integration Group");
                                               QTest::keyClicks(edit(d), "Main PBX");
                                               screenshot(d, "add-integration-group.png");
                                               click(d, IDOK);
                                           }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, "Main PBX");
    EXPECT_EQ(dialog.m_bChanged, 1);
}

TEST_F(ConfigNameDialogs, APresetNameOverSixtyCharactersIsRefusedAndTheDialogStaysOpen)
{
    CAddIntegrationGroupDlg dialog;
    // Sixty-one characters, one past the limit. The length is checked when OK is pressed, not
    // while typing.
    dialog.m_strName = QString(61, u'x');
    // Queues the answer for the message box that the refused OK shows.
    m_boxes->answer(IDOK);
    EXPECT_EQ(run<CAddIntegrationGroupDlg>(dialog,
                                           [this](CAddIntegrationGroupDlg *d) {
                                               EXPECT_EQ(edit(d)->text(), QString(61, u'x'));
                                               click(d, IDOK);
                                               // After the refusal the dialog is still showing, has
                                               // shown one message, and has put the focus back on
                                               // the field.
                                               EXPECT_TRUE(d->isVisible());
                                               EXPECT_EQ(m_boxes->texts(),
                                                         QStringList{"Please enter no more than 60 characters."});
                                               EXPECT_EQ(d->focusWidget(), edit(d));
                                               QTest::keyClick(edit(d), Qt::Key_End);
                                               // End and then Backspace drop the last x, leaving 60
                                               // characters, so the second OK is accepted.
                                               QTest::keyClick(edit(d), Qt::Key_Backspace);
                                               click(d, IDOK);
                                           }),
              IDOK);
    EXPECT_EQ(dialog.m_strName, QString(60, u'x'));
}

// Each dialog's name field, typed past its 60 characters and then pasted
// into: the keys past the limit are refused, with a word once while the
// field has the focus and a beep after; what is kept goes back on OK.
struct NameField {
    // Names the test instance through the INSTANTIATE lambda and is what PrintTo prints.
    const char *name;
    // Runs the dialog with `typing` acting on its field before OK; the name
    // it hands back.
    QString (*run)(const std::function<void(QLineEdit *)> &typing);
};

// Overloads pick the member each dialog hands its name back in. The notify group dialog uses
// m_strId.
QString handedBackName(const CConfigNameDlg &dialog)
{
    return dialog.m_strName;
}

QString handedBackName(const CAddNotifyGroupDlg &dialog)
{
    return dialog.m_strId;
}

QString handedBackName(const CSwitchTypeDlg &dialog)
{
    return dialog.m_strName;
}

// EditId is a template argument because the notify group and switch type dialogs use their own
// field IDs.
template <class Dialog, int EditId>
QString runNameField(const std::function<void(QLineEdit *)> &typing)
{
    Dialog dialog;
    // A local script is used because runNameField is a free function stored as a plain pointer,
    // with no fixture to reach.
    DialogScript script;
    script.on<Dialog>([typing](Dialog *d) {
        typing(d->template GetDlgItem<QLineEdit>(EditId));
        QTest::mouseClick(d->template GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.pending(), 0);
    return handedBackName(dialog);
}

// Lets googletest print a NameField parameter as its name instead of its bytes.
void PrintTo(const NameField &field, std::ostream *out)
{
    *out << field.name;
}

class NameFields : public ConfigNameDialogs, public testing::WithParamInterface<NameField> {};

TEST_P(NameFields, AKeyPastSixtyCharactersIsRefusedWithAWord)
{
    m_boxes->answer(IDOK);
    // The six-character "pasted" goes on the clipboard for the Ctrl+V below.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    const QString name = GetParam().run([](QLineEdit *field) {
        field->setFocus();
        QTest::keyClicks(field, QString(59, u'x'));
        // Traced: 59 x's, then y makes 60 and is kept. z is refused with the one message, and the
        // paste is refused with a beep.
        QTest::keyClicks(field, QStringLiteral("yz"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    });
    EXPECT_EQ(name, QString(59, u'x') + u'y');
    // Exactly one message, the limit text for 60, and it is not repeated for the paste.
    EXPECT_EQ(m_boxes->texts(), QStringList{ValueField::TypedLimitText(60)});
    EXPECT_EQ(m_boxes->beeps(), 1);
}

// Each row pairs a test name with runNameField instantiated for that dialog and its field ID.
const NameField kNameFields[] = {
    {"AddAnswerMethod", runNameField<CAddAnswerMethodDlg, CAddAnswerMethodDlg::IDC_NAME>},
    {"AddIntegrationGroup", runNameField<CAddIntegrationGroupDlg, CAddIntegrationGroupDlg::IDC_NAME>},
    {"AddIvrHost", runNameField<CAddIvrHostDlg, CAddIvrHostDlg::IDC_NAME>},
    {"AddNotifyGroup", runNameField<CAddNotifyGroupDlg, CAddNotifyGroupDlg::IDC_NOTIFY_GROUP_ID>},
    {"SwitchType", runNameField<CSwitchTypeDlg, CSwitchTypeDlg::IDC_SWITCHTYPE_NAME>},
};

// The naming lambda gives each instance its param name, for example the suffix AddIvrHost.
INSTANTIATE_TEST_SUITE_P(Dialogs, NameFields, testing::ValuesIn(kNameFields),
                         [](const testing::TestParamInfo<NameField> &info) { return info.param.name; });

TEST_F(ConfigNameDialogs, AListElementOfAHundredThousandCharactersIsTakenWhole)
{
    // A 100000-character element. The distinct last f shows the element was not cut short.
    const QString element = QString(99999, u'e') + u'f';
    // Pasted rather than typed, so one key press brings in the whole element.
    QApplication::clipboard()->setText(element);
    CAddListElementDlg dialog;
    EXPECT_EQ(run<CAddListElementDlg>(dialog,
                                      [](CAddListElementDlg *d) {
                                          auto *field = d->GetDlgItem<QLineEdit>(CAddListElementDlg::IDC_ELEMENT);
                                          field->setFocus();
                                          QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                                          click(d, IDOK);
                                      }),
              IDOK);
    EXPECT_EQ(dialog.m_strElement, element);
}

TEST_F(ConfigNameDialogs, CancelKeepsTheName)
{
    CAddAnswerMethodDlg dialog;
    dialog.m_strName = "Day";
    EXPECT_EQ(run<CAddAnswerMethodDlg>(dialog,
                                       [](CAddAnswerMethodDlg *d) {
                                           // Whatever the typing did to the field, Cancel hands
                                           // back the name as it was preset.
                                           QTest::keyClicks(edit(d), "2");
                                           click(d, IDCANCEL);
                                       }),
              IDCANCEL);
    EXPECT_EQ(dialog.m_strName, "Day");
}

} // namespace
