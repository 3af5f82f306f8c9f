// The mailbox editor against the server simulator, with real widgets
// offscreen: opening an editor window, editing, locking and reverting fields
// and the exact "UpdateUA" lines the server receives, the save paths with
// the box changed on the server, a refused save, a page that refuses its
// value, deleting, reset, the discard question, late replies, and the
// class-of-service parent checks, the class-of-service choice held back
// while a page holds edits, the unified-messaging switch stored and read
// back in one script, the close question left by Escape or its close box, a
// save whose wait is cancelled, a box that is slow to come, and what is
// typed into a page at once when its tab is first clicked. The tests give
// the sheet pages of their own that edit a few fields.
#include "admin/testsupport/simulatorsessiontestbase.h"

#include "admin/res/adminstrings.h"
#include "admin/res/applicationicon.h"
#include "admin/session/serverwait.h"
#include "admin/session/zeltsession.h"
#include "admin/tcl/tclword.h"
#include "admin/testsupport/eventbarrier.h"
#include "admin/testsupport/waitnotice.h"
#include "admin/useragents/admindoc.h"
#include "admin/useragents/admintemplate.h"
#include "admin/useragents/adminview.h"
#include "admin/useragents/childframe.h"
#include "admin/useragents/cosdoc.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "admin/useragents/mailboxpage.h"
#include "admin/useragents/mailboxpps.h"
#include "admin/useragents/tests/qtprinters.h"
#include "admin/useragents/tests/textvalue.h"
#include "platform/messages/minmaxinfo.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/dialogdefs.h"
#include "platform/mfc/propertypage.h"
#include "testserver/harness/simulatorprocess.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTest>

#include <map>
#include <ostream>

namespace {

// A page of the tests: one text tracker per field, loaded from the sheet's
// record when a box is loaded and stored back on Apply, as the editor's
// pages do.
class FieldsPage : public CPropertyPage, public CMailboxPage {
public:
    // The sheet is held by reference and its record and channel are read on every load, reset and
    // apply, so the sheet must outlive the page. `names` lists the record properties the page
    // loads and stores back. `bit` is what InitialisedBit reports, which places the page in the
    // sheet's reset order.
    FieldsPage(CMailboxPps &sheet, QStringList names, unsigned bit)
        : CPropertyPage(0, QStringLiteral("Fields")), m_sheet(sheet), m_names(std::move(names)), m_bit(bit)
    {
    }

    // Uses operator[], so a name the page does not track gets a fresh default TextValue instead of
    // a failure. The tests read fields only after a load has filled them.
    TextValue &field(const QString &name) { return m_values[name]; }
    // An edit by the administrator.
    void edit(const QString &name, const std::function<void(TextValue &)> &change)
    {
        // The change is applied to the stored tracker itself. SetModified then marks the page as
        // holding edits, which the sheet and the tests see through IsModified.
        change(m_values[name]);
        SetModified(true);
    }
    // While set, OnKillActive returns false, so the sheet cannot move off this page or save past
    // it.
    void refuseValues(bool refuse) { m_refuse = refuse; }
    // Counts the WM_USERAGENT_LOADED messages this page has handled. Tests compare it before and
    // after an action to tell whether the box was read again.
    int loads() const { return m_loads; }
    // One entry per ResetToParent call: the page's bit in hex without a prefix. For example, bit
    // 0x100 appends "100".
    QStringList resetOrder;

    // Returns the bit given at construction. In the reset test, 0x1 is reset before 0x100, which
    // is reset before 0x1000.
    unsigned InitialisedBit() const override { return m_bit; }
    // Each tracked field takes, as its inherited value, what the record fetches for that name
    // through the sheet's channel. The page then logs its bit and marks itself modified, so the
    // next Apply sends the reverts as "~name {}" entries.
    void ResetToParent() override
    {
        for (const QString &name : std::as_const(m_names))
            m_values[name].UseInherited(m_sheet.Record().Fetch(name, *m_sheet.Channel()).value());
        resetOrder.append(QString::number(m_bit, 16));
        SetModified(true);
    }
    // A false return keeps the sheet on this page. The refusing-page test shows that nothing at
    // all is sent to the server then.
    bool OnKillActive() override { return !m_refuse; }
    // Writes every tracked field back into the sheet's shared record and never refuses. Building
    // the UpdateUA line from the record is left to the sheet.
    bool OnApply() override
    {
        for (const QString &name : std::as_const(m_names))
            m_sheet.Record().SetProperty(name, m_values[name]);
        return true;
    }
    // Handles only the sheet's loaded notice and passes every other message to the base page.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // On each box load, each tracker is first reset to a default TextValue and then filled
        // from the record. Lock or inherited state from the box shown before therefore cannot
        // carry over.
        if (message == CMailboxPps::WM_USERAGENT_LOADED) {
            ++m_loads;
            for (const QString &name : std::as_const(m_names)) {
                m_values[name] = TextValue();
                m_sheet.Record().GetPropertyText(name, m_values[name]);
            }
            // The fields now match the record just read, so the page holds no edits. Returning 0
            // keeps this message from reaching the base page.
            SetModified(false);
            return 0;
        }
        return CPropertyPage::WindowProc(message, wParam, lParam);
    }

private:
    CMailboxPps &m_sheet;
    QStringList m_names;
    unsigned m_bit;
    // Keyed by property name. Entries are created on first use by field, edit or a load.
    std::map<QString, TextValue> m_values;
    // Set through refuseValues and read by OnKillActive.
    bool m_refuse = false;
    int m_loads = 0;
};

// A page built on the page base, as the options page is: one field, and
// the class-of-service choice (a combo and its "..." button) registered with
// the sheet. A window of its own among its controls counts the loads.
class ChoicePage : public CInhPropertyPg, public CMailboxPage {
public:
    // Control and label ids used only inside this page; the sheet knows the class-of-service pair
    // only through RegisterControl.
    enum : int { IDC_MAX_MESSAGES = 1500, IDL_MAX_MESSAGES = 1501, IDC_COS = 1350, IDC_COS_MORE = 1351 };

    // The field table binds m_maxMessages to the record property "MaxMessages" and to the edit
    // control and label ids above. Record, channel and common fields all come from the sheet, so
    // the sheet's channel must be set before this page is built.
    explicit ChoicePage(CMailboxPps &sheet)
        : CInhPropertyPg(131, IDS_OPTIONS_PAGE,
                         {{&m_maxMessages, "MaxMessages", IDC_MAX_MESSAGES, IDL_MAX_MESSAGES}},
                         sheet.Record(), *sheet.Channel(), sheet.CommonFields()),
          m_sheet(sheet)
    {
        // No dialog template backs this page, so the edits the base page expects are made here.
        // SetDlgCtrlID gives each one the id that GetDlgItem and DoDataExchange look up.
        for (int id : {int(IDC_MAILBOX_NUMBER), int(IDC_NAME1), int(IDC_NAME2), int(IDC_COMMENT),
                       int(IDC_MAX_MESSAGES)})
            SetDlgCtrlID(new QLineEdit(this), id);
        // The class-of-service combo and its "..." button are plain controls here. OnInitDialog
        // hands them to the sheet.
        SetDlgCtrlID(new QComboBox(this), IDC_COS);
        SetDlgCtrlID(new QPushButton(QStringLiteral("..."), this), IDC_COS_MORE);
        // A child window of the page that counts loaded notices. It shows whether a reload reaches
        // the page's own child windows and not just the page.
        m_listener = new LoadCounter(this);
    }
    // Reads the child window's count, which is separate from the page's own message handling.
    int loads() const { return m_listener->loads; }
    // The attendant page's place in the sheet's Reset.
    unsigned InitialisedBit() const override { return 0x10; }
    // Runs when the sheet resets every page to the class of service.
    void ResetToParent() override
    {
        // A page the Reset had to make holds the box by now.
        loadedBeforeReset = GetMailboxNumber() == m_sheet.ShownNumber();
        ResetToCOS();
    }
    bool loadedBeforeReset = false;

protected:
    // The base setup runs first so the controls are bound before the sheet is told about them.
    bool OnInitDialog() override
    {
        CInhPropertyPg::OnInitDialog();
        // Reports this page's bit to the sheet as initialised.
        m_sheet.AddChangedFlags(InitialisedBit());
        // Registers both class-of-service controls with the sheet. The sheet's EnableAllControls
        // then greys them while the page holds edits and frees them after a save or a discard.
        m_sheet.RegisterControl(GetDlgItem(IDC_COS));
        m_sheet.RegisterControl(GetDlgItem(IDC_COS_MORE));
        return true;
    }
    // Base fields first, then the MaxMessages edit exchanged with the tracker's text.
    void DoDataExchange(CDataExchange *dx) override
    {
        CInhPropertyPg::DoDataExchange(dx);
        DDX_Text(dx, IDC_MAX_MESSAGES, m_maxMessages.GetValueRef());
    }

private:
    // A plain child widget made a message target, so the sheet's loaded notice can be delivered to
    // it as to any of the page's windows.
    class LoadCounter : public QWidget, public CMessageTarget {
    public:
        explicit LoadCounter(QWidget *parent) : QWidget(parent), CMessageTarget(this) {}
        // Unregisters before the widget goes, so no message is routed to it after destruction.
        ~LoadCounter() override { unregisterWindow(); }
        // Counts loaded notices and answers 0 to every message, without passing any on.
        LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
        {
            if (message == CMailboxPps::WM_USERAGENT_LOADED)
                ++loads;
            return 0;
        }
        int loads = 0;
    };

    CMailboxPps &m_sheet;
    CPageTextValue m_maxMessages;
    LoadCounter *m_listener;
};

// The sheet under test: three FieldsPages and one ChoicePage in place of the editor's real pages.
class TestSheet : public CMailboxPps {
public:
    using CMailboxPps::CMailboxPps;
    // The choice page is added after the three FieldsPages, so its index is 3.
    static constexpr int ChoicePageIndex = 3;
    // The order in which pages are added sets their tab index. The order of reset follows each
    // page's bit, not this order.
    void AddPages() override
    {
        // Added in the order of the real sheet (options before menus), reset
        // in the order of their bits.
        m_pages.push_back(
            std::make_unique<FieldsPage>(*this, QStringList{"MaxMessages", "AIM", "&Comment"}, 0x1));
        m_pages.push_back(
            std::make_unique<FieldsPage>(*this, QStringList{"MaxMessageLength", "language"}, 0x1000));
        m_pages.push_back(std::make_unique<FieldsPage>(*this, QStringList{"MaxMessageLength"}, 0x100));
        // The FieldsPages are added before the ChoicePage exists, which fixes their indices at 0,
        // 1 and 2.
        for (const auto &page : m_pages)
            AddPage(page.get());
        m_choicePage = std::make_unique<ChoicePage>(*this);
        AddPage(m_choicePage.get());
    }
    // Only the three FieldsPages are held in m_pages. at() throws for index 3 and up, so the
    // choice page is reached through choicePage().
    FieldsPage &page(int index) { return *m_pages.at(index); }
    ChoicePage &choicePage() { return *m_choicePage; }
    // Calls the sheet's command handler directly. Unlike press, it does not check whether the
    // button is shown or enabled.
    void clickButton(int id) { OnCommand(id); }

private:
    // Owned by the sheet subclass, so the pages live exactly as long as the sheet.
    std::vector<std::unique_ptr<FieldsPage>> m_pages;
    std::unique_ptr<ChoicePage> m_choicePage;
};

class EditorAgainstSimulator : public SimulatorSessionTestBase {
protected:
    // The sheet is dropped first because it was built with the document's pointer and channel. The
    // document goes next, then the base tears down the session and the simulator.
    void TearDown() override
    {
        m_sheet.reset();
        m_document.reset();
        SimulatorSessionTestBase::TearDown();
    }

    // Account whose predicate accepts every box number. The test with no editor uses a predicate
    // that accepts none instead.
    static CAdminDoc::Account everyBox()
    {
        return CAdminDoc::Account{[](long) { return true; }, true};
    }

    // An editor document with its own session, and a sheet on it showing `number`.
    void openSheet(long number, CServerCommandChannel *applicationChannel = nullptr)
    {
        // A new document logs in on the fixture's session. Opening fails the test if the account
        // has no boxes.
        m_document = std::make_unique<CAdminDoc>(everyBox());
        ASSERT_TRUE(m_document->OnNewDocument(*m_session, login()));
        m_sheet = std::make_unique<TestSheet>(QStringLiteral("Mailbox Configuration"), m_document->Channel(),
                                              number, m_document.get());
        // Set before AddPages and Create. Only the directory-sync tests pass a channel here; the
        // others pass null.
        m_sheet->SetApplicationChannel(applicationChannel);
        m_sheet->AddPages();
        m_sheet->Create();
        // Waits both for the first load of `number` and for the list to be filled, so a test
        // starts on a settled sheet.
        ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == number; })) << number;
        ASSERT_TRUE(waitUntil([&] { return m_sheet->ListCtrl()->GetItemCount() > 0; }));
        // Clears what opening sent, so received() in a test counts only the commands that the test
        // itself provokes.
        m_simulator->clearLog();
    }
    // Saves; returns once the sheet has had its turn (the save, and the
    // reload a successful save asks for).
    void apply()
    {
        // The click handler runs synchronously. settle then waits for the replies, including the
        // reload a successful save asks for.
        m_sheet->clickButton(ID_APPLY_NOW);
        settle();
    }
    // The sheet has had its turn: what it sent on its links, and sent in
    // answer to the replies, has been received and the replies handled.
    void settle() { ASSERT_TRUE(SettleLinks({m_document->Channel(), m_session.get()}, *m_simulator)); }
    // One click on the sheet's real button, as the administrator's.
    void press(int id)
    {
        // Goes through the real widget, so a hidden or greyed button fails the test where
        // clickButton would still run the command.
        auto *button = m_sheet->GetDlgItem<QPushButton>(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Page 0 holds MaxMessages, AIM and &Comment.
    FieldsPage &options() { return m_sheet->page(0); }
    // A shown desktop window of 1000 x 760 holding an MDI area, as the main frame does.
    static QMdiArea *showDesktop(QWidget &desktop)
    {
        // The area is made the desktop's child and sized to match, so editor windows opened in it
        // are laid out on a shown screen.
        auto *area = new QMdiArea(&desktop);
        desktop.resize(1000, 760);
        area->resize(1000, 760);
        desktop.show();
        return area;
    }

    std::unique_ptr<CAdminDoc> m_document;
    std::unique_ptr<TestSheet> m_sheet;
};

// --- opening ---------------------------------------------------------------

TEST_F(EditorAgainstSimulator, OpensMailboxAndClassOfServiceEditorsInWindowsOfTheirOwn)
{
    QWidget frame;
    QMdiArea *area = showDesktop(frame);
    // Each template makes documents of its own kind for the MDI area: mailbox editors here,
    // class-of-service editors below.
    CAdminTemplate mailboxes(area, *m_session, login(),
                             [] { return std::make_unique<CAdminDoc>(everyBox()); });
    CAdminTemplate classes(area, *m_session, login(), [] { return std::make_unique<CCOSDoc>(everyBox()); });

    CAdminDoc *editor = mailboxes.OpenCountedDocument("Mailbox Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(mailboxes.LastFrame()->windowTitle(), "Mailbox Editor");
    CMailboxPps *sheet = mailboxes.LastFrame()->GetActiveView()->Sheet();
    // Only the first two words are compared, so whatever the sheet appends to its title after them
    // is ignored.
    EXPECT_EQ(sheet->windowTitle().section(' ', 0, 1), "Mailbox Configuration");
    EXPECT_FALSE(sheet->IsCOSEditor());
    const long first = editor->GetCurrentUANumber();
    // The document opens on the first number of its own list.
    EXPECT_EQ(first, editor->UANumbers().first());
    ASSERT_TRUE(waitUntil([&] { return sheet->ShownNumber() == first; }));
    // More than 300 rows is taken as a sign that the simulator's box list has been read in.
    ASSERT_TRUE(waitUntil([&] { return sheet->ListCtrl()->GetItemCount() > 300; }));
    EXPECT_EQ(mailboxes.OpenCountedDocument("Mailbox Editor") != nullptr, true);
    EXPECT_EQ(mailboxes.LastFrame()->windowTitle(), "Mailbox Editor 2");

    CAdminDoc *cos = classes.OpenCountedDocument("COS Mailbox Editor");
    ASSERT_NE(cos, nullptr);
    CMailboxPps *cosSheet = classes.LastFrame()->GetActiveView()->Sheet();
    EXPECT_TRUE(cosSheet->IsCOSEditor());
    EXPECT_EQ(cosSheet->windowTitle().section(' ', 0, 2), "COS Mailbox Configuration");
    // The class-of-service editor also shows its document's current box.
    ASSERT_TRUE(waitUntil([&] { return cosSheet->ShownNumber() == cos->GetCurrentUANumber(); }));
    // The box shown is a class of service: it holds "COS" itself.
    EXPECT_EQ(cosSheet->Record().GetUANumber(), cos->GetCurrentUANumber());
    // The record's COS property is compared with the value the simulator holds for it. The next
    // two checks confirm the property is listed and the record is not over its high mark.
    EXPECT_EQ(cosSheet->Record().GetProperty("COS"), "MB");
    EXPECT_FALSE(cosSheet->Record().IsPropertyUnlisted("COS"));
    EXPECT_FALSE(cosSheet->Record().IsOverHighMark());

    // Each editor window's session is its own: closing one leaves the others working.
    classes.LastFrame()->close();
    EXPECT_FALSE(m_session->Execute("GetUA 997").IsRefused());
    EXPECT_FALSE(editor->Execute("GetUA 997").IsRefused());
    // No message box appeared while both editors were opened, used and one of them closed.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// --- saving ----------------------------------------------------------------

struct SheetEdit {
    // Test name suffix, taken from the parameter list below.
    const char *name;
    long box;
    // Index of the FieldsPage that holds `property`.
    int page;
    const char *property;
    void (*change)(TextValue &value);
    // Includes the trailing space that the sheet's line ends with.
    const char *line; // the UpdateUA line the server must receive
};

// One test body, run once for each row of kSheetEdits.
class EditorSavesEdit : public EditorAgainstSimulator, public testing::WithParamInterface<SheetEdit> {};

TEST_P(EditorSavesEdit, ServerReceivesExactlyItsLine)
{
    // The page is made active first so the edit happens on a shown page.
    const SheetEdit &edit = GetParam();
    openSheet(edit.box);
    ASSERT_TRUE(m_sheet->SetActivePage(edit.page));
    m_sheet->page(edit.page).edit(edit.property, edit.change);
    apply();
    // Exactly one UpdateUA line and nothing more. The second number in each line is the record's
    // change stamp as received, as the close-box test builds it from GetChangeStamp.
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromUtf8(edit.line)});
    EXPECT_EQ(m_sheet->MessageLine(), "Changes saved.");
    // After a save the box is read again; the page is clean once that load has arrived.
    EXPECT_TRUE(waitUntil([&] { return !m_sheet->page(edit.page).IsModified(); }));
}

// A plain value goes as "name {value}". Locking sends Lock_name {1} and unlocking sends ~Lock_name
// {}. Taking the inherited value sends ~name {} instead of the inherited text. Box 2004 carries
// stamp 1 and box 30 stamp 2.
const SheetEdit kSheetEdits[] = {
    {"OwnValue", 2004, 0, "MaxMessages", [](TextValue &v) { v.PutText("90"); },
     "UpdateUA 2004 1 MaxMessages {90} "},
    {"LockedValue", 2004, 0, "AIM",
     [](TextValue &v) {
         v.locked = true;
         v.lockOwn = true;
     },
     "UpdateUA 2004 1 Lock_AIM {1} "},
    {"UnlockedValue", 30, 1, "MaxMessageLength",
     [](TextValue &v) {
         v.locked = false;
         v.lockOwn = true;
     },
     "UpdateUA 30 2 ~Lock_MaxMessageLength {} "},
    {"RevertedValue", 2004, 0, "MaxMessages", [](TextValue &v) { v.UseInherited("100"); },
     "UpdateUA 2004 1 ~MaxMessages {} "},
};

// Each case is named after its `name` field, for example
// Edits/EditorSavesEdit.ServerReceivesExactlyItsLine/OwnValue.
INSTANTIATE_TEST_SUITE_P(Edits, EditorSavesEdit, testing::ValuesIn(kSheetEdits),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorAgainstSimulator, SavingWithoutChangesSendsNothingAndSaysSo)
{
    openSheet(2004);
    // With no page modified, apply sends no UpdateUA and the message line says so.
    apply();
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_EQ(m_sheet->MessageLine(), "No changes necessary.");
}

TEST_F(EditorAgainstSimulator, ChangeOnServerAsksTheThreeWayQuestion)
{
    // The same text is expected on all three attempts below.
    const QString question =
        "This User Agent has been modified.\nPress No to discard your changes and refresh this "
        "User Agent.\nPress Yes to commit your changes.\nPress Cancel to review your changes.";
    openSheet(2005);
    // Changes the box on the server behind the sheet's back, so the sheet's copy is stale when it
    // saves. The log is cleared so this command is not counted as the sheet's.
    ASSERT_FALSE(m_session->Execute("UpdateUA 2005 WithForce &Comment {meanwhile}").IsRefused());
    m_simulator->clearLog();

    // Cancel: nothing sent, the edit stays to be reviewed.
    options().edit("&Comment", [](TextValue &v) { v.PutText("mine"); });
    // Queued before the click; the message box takes the queued answer when it is asked.
    m_boxes->answer(IDCANCEL);
    m_sheet->clickButton(ID_APPLY_NOW);
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_TRUE(options().IsModified());
    // Yes, No and Cancel, with the second button (No) as the default.
    EXPECT_EQ(m_boxes->transcript().back().type, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);

    // No: the box is read again and the edit is gone.
    m_boxes->answer(IDNO);
    m_sheet->clickButton(ID_APPLY_NOW);
    // No reads the box again, so the server's "meanwhile" replaces the edit.
    ASSERT_TRUE(waitUntil([&] { return options().field("&Comment").GetText() == "meanwhile"; }));
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_FALSE(options().IsModified());

    // Yes: the edit goes with force.
    ASSERT_FALSE(m_session->Execute("UpdateUA 2005 WithForce &Comment {again}").IsRefused());
    options().edit("&Comment", [](TextValue &v) { v.PutText("mine"); });
    m_boxes->answer(IDYES);
    apply();
    // With force, "WithForce" takes the place of the change stamp in the line.
    EXPECT_EQ(received("UpdateUA").last(), "UpdateUA 2005 WithForce &Comment {mine} ");
    EXPECT_EQ(m_boxes->texts(), QStringList({question, question, question}));
}

TEST_F(EditorAgainstSimulator, RefusedSaveShowsTheServersReasonAndKeepsTheEdits)
{
    openSheet(2006);
    // Every UpdateUA is refused with the reason "disk full" until clearFailure.
    m_simulator->failCommand("UpdateUA", "disk full");
    options().edit("&Comment", [](TextValue &v) { v.PutText("kept"); });
    // Acknowledges the refusal box.
    m_boxes->answer(IDOK);
    m_sheet->clickButton(ID_APPLY_NOW);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    // The box opens with the fixed prefix and quotes the server's reason without the "!ERROR"
    // marker.
    EXPECT_TRUE(m_boxes->texts().first().startsWith("Verbanta ES refused the change: "))
        << m_boxes->texts().first().toStdString();
    EXPECT_TRUE(m_boxes->texts().first().contains("disk full"));
    EXPECT_FALSE(m_boxes->texts().first().contains("!ERROR"));
    // A refused save leaves the edit on the page and in its tracker.
    EXPECT_TRUE(options().IsModified());
    EXPECT_EQ(options().field("&Comment").GetText(), "kept");
    EXPECT_NE(m_sheet->MessageLine(), "Changes saved.");

    // Once the failure is cleared, the same kept edit goes through with the stamp for box 2006,
    // which is 3.
    m_simulator->clearFailure("UpdateUA");
    apply();
    EXPECT_EQ(received("UpdateUA").last(), "UpdateUA 2006 3 &Comment {kept} ");
}

TEST_F(EditorAgainstSimulator, PageThatRefusesItsValueStopsTheSaveBeforeAnyPageIsStored)
{
    openSheet(2004);
    // Visiting page 1 and coming back ensures page 1 exists when the save walks the pages.
    ASSERT_TRUE(m_sheet->SetActivePage(1));
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    options().edit("MaxMessages", [](TextValue &v) { v.PutText("90"); });
    // Page 1 now refuses to be left.
    m_sheet->page(1).refuseValues(true);
    m_sheet->clickButton(ID_APPLY_NOW);
    settle();
    // No command of any kind reached the server.
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty()) << m_simulator->commandTexts().join('|').toStdString();
    // The sheet switches to the page that refused.
    EXPECT_EQ(m_sheet->GetActiveIndex(), 1);
    // The record is as received: the first page was not stored half-way.
    EXPECT_NE(m_sheet->Record().GetProperty("MaxMessages"), "90");
}

// --- moving between boxes ----------------------------------------------------

TEST_F(EditorAgainstSimulator, RowChangeWithUnsavedEditsAsksBeforeDiscarding)
{
    openSheet(2004);
    options().edit("MaxMessages", [](TextValue &v) { v.PutText("90"); });
    // Cancel: the shown box stays and its row is selected again.
    m_sheet->ListCtrl()->SelectItem(m_sheet->ListCtrl()->FindItemByText("2007"));
    m_boxes->answer(IDCANCEL);
    // Delivered asynchronously, so the test waits for the question instead of checking at once.
    m_document->SendAsync(m_sheet.get(), WM_SERVER_REPLY, CMailboxPps::GetUARequestCode, "GetUA 2007");
    ASSERT_TRUE(waitUntil([&] { return m_boxes->texts().size() == 1; }));
    EXPECT_EQ(m_boxes->texts().first(), "Discard changes?");
    // On Cancel, the shown box, the list's current number and the list's selection all go back to
    // 2004.
    EXPECT_EQ(m_sheet->ShownNumber(), 2004);
    EXPECT_EQ(m_sheet->ListCtrl()->GetCurrentUANumber(), 2004);
    EXPECT_EQ(m_sheet->ListCtrl()->GetSelectedItem(), m_sheet->ListCtrl()->FindItemByText("2004"));
    // The edit survives the cancelled move.
    EXPECT_EQ(options().field("MaxMessages").GetText(), "90");

    // OK: the other box is shown and the edit is gone.
    m_sheet->ListCtrl()->SelectItem(m_sheet->ListCtrl()->FindItemByText("2007"));
    m_boxes->answer(IDOK);
    // With OK the reply for 2007 is taken and the page's edit is dropped by the load.
    m_document->SendAsync(m_sheet.get(), WM_SERVER_REPLY, CMailboxPps::GetUARequestCode, "GetUA 2007");
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007; }));
    EXPECT_FALSE(options().IsModified());
}

TEST_F(EditorAgainstSimulator, ReplyForABoxAlreadyLeftIsDropped)
{
    openSheet(2004);
    const int loads = options().loads();
    // The simulator holds the next reply, that for 2008, this many milliseconds.
    const int heldMs = 400;
    m_simulator->delayNextReply(heldMs);
    // Two requests are sent back to back. 2009 is answered first because 2008's reply is held.
    m_sheet->SendGetUA(2008);
    m_sheet->SendGetUA(2009);
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2009; }));
    // 2008's reply comes late.
    ASSERT_TRUE(RoundTripBehindHeldReply(*m_document->Channel(), *m_simulator, heldMs));
    EXPECT_EQ(m_sheet->ShownNumber(), 2009);
    // Only one load reached the page: 2009's. The reply for 2008, no longer asked for, was
    // dropped.
    EXPECT_EQ(options().loads(), loads + 1);

    // The administrator is on the row of 2010 when 2011's reply comes in.
    m_sheet->ListCtrl()->SelectItem(m_sheet->ListCtrl()->FindItemByText("2010"));
    m_document->SendAsync(m_sheet.get(), WM_SERVER_REPLY, CMailboxPps::GetUARequestCode, "GetUA 2011");
    settle();
    EXPECT_EQ(m_sheet->ShownNumber(), 2009);
}

// --- deleting ----------------------------------------------------------------

TEST_F(EditorAgainstSimulator, RefusesDeletingTheSystemMailboxBeforeAskingTheServer)
{
    // The refusal comes from the sheet itself and reaches the server with no command.
    openSheet(999);
    m_boxes->answer(IDOK);
    press(CMailboxPps::IDC_DELETE);
    EXPECT_EQ(m_boxes->texts(), QStringList{"You can not delete the system admin mailbox."});
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
}

TEST_F(EditorAgainstSimulator, RefusesDeletingAClassOfServiceWithChildren)
{
    openSheet(30);
    m_boxes->answer(IDOK);
    press(CMailboxPps::IDC_DELETE);
    // A class of service with a child is refused with a message naming the box.
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList{"Mailbox 30 Can not be deleted because its a Class Of Service mailbox with at least 1 "
                    "child.\nDelete all mailboxes based on 30 first."});
    // No DeleteUA reached the server.
    EXPECT_TRUE(received("DeleteUA").isEmpty());
}

struct DeleteCase {
    const char *name;
    long box;
    // Answer methods that name the box give a warning before the delete question.
    const char *warning; // empty: no answer method names the box
};

class EditorDeletes : public EditorAgainstSimulator, public testing::WithParamInterface<DeleteCase> {};

TEST_P(EditorDeletes, NamesTheAnswerMethodsThenDeletesOnYes)
{
    const DeleteCase &c = GetParam();
    openSheet(c.box);
    // The row count before deletion, compared after the list is refilled.
    const int rows = m_sheet->ListCtrl()->GetItemCount();
    QStringList expected;
    // A warning box, when expected, comes first and takes the first queued answer. The delete
    // question then takes IDYES.
    if (*c.warning) {
        m_boxes->answer(IDOK);
        expected.append(QString::fromUtf8(c.warning));
    }
    expected.append(QStringLiteral("Are you sure you want to delete mailbox %1?").arg(c.box));
    m_boxes->answer(IDYES);
    press(CMailboxPps::IDC_DELETE);
    EXPECT_EQ(m_boxes->texts(), expected);
    // Exactly one DeleteUA line for the box.
    EXPECT_EQ(received("DeleteUA"), QStringList{QStringLiteral("DeleteUA %1").arg(c.box)});
    // The document's list of numbers drops the box at once; the list control follows
    // asynchronously, hence the wait.
    EXPECT_FALSE(m_document->UANumbers().contains(c.box));
    EXPECT_TRUE(waitUntil([&] { return m_sheet->ListCtrl()->GetItemCount() == rows - 1; }));
    // The server no longer has the box.
    EXPECT_TRUE(m_session->Execute(QStringLiteral("GetUA %1").arg(c.box)).IsRefused());
}

// Two methods are joined with "and"; three take commas and a final ", and". 2007 is named by no
// method and gets no warning.
const DeleteCase kDeleteCases[] = {
    {"NoReference", 2007, ""},
    {"TwoMethods", 2000,
     "Answer methods Sales and SalesNight define 2000 as a greeting user agent.  Remember to assign a new "
     "greeting "
     "user agent to the referenced answer methods."},
    {"ThreeMethods", 2100,
     "Answer methods Support, SupportNight, and Overflow define 2100 as a greeting user agent.  Remember to "
     "assign "
     "a new greeting user agent to the referenced answer methods."},
};

INSTANTIATE_TEST_SUITE_P(Boxes, EditorDeletes, testing::ValuesIn(kDeleteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorAgainstSimulator, OneAnswerMethodIsNamedAloneAndNoKeepsTheBox)
{
    // Seeds the server variable with one answer method, Lobby, whose entry names 2012.
    m_simulator->seed("var answer_method_list {{Lobby {2012 4 Incoming}}}");
    openSheet(2012);
    // OK for the warning, No for the delete question.
    m_boxes->answer({IDOK, IDNO});
    press(CMailboxPps::IDC_DELETE);
    // With a single method the warning uses the singular wording: "Answer method" and "the
    // referenced answer method".
    EXPECT_EQ(
        m_boxes->texts(),
        QStringList({"Answer method Lobby defines 2012 as a greeting user agent.  Remember to assign a new "
                     "greeting user agent to the referenced answer method.",
                     "Are you sure you want to delete mailbox 2012?"}));
    // No at the question keeps the box.
    EXPECT_TRUE(received("DeleteUA").isEmpty());
}

// The wait for the answer-method list is cancelled: whether the box greets
// the callers of an answer method is not known, and nothing is deleted.
TEST_F(EditorAgainstSimulator, ACancelledReadOfTheAnswerMethodsDeletesNothing)
{
    openSheet(2000);
    // Holds the next reply to a command beginning "if" for 20 seconds, long enough for the wait
    // notice to be cancelled.
    m_simulator->delayNextReply(20000, "if");
    m_boxes->answer(IDOK);
    {
        // Cancels only the first wait notice whose text matches the one given below, standing for
        // the administrator's press of Cancel.
        WaitNoticeCanceller administrator;
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText(QByteArray()));
        press(CMailboxPps::IDC_DELETE);
        // Exactly one wait was cancelled.
        EXPECT_EQ(administrator.cancelled(), 1);
    }
    EXPECT_EQ(m_boxes->texts(), QStringList{"The answer methods could not be read: The wait for the answer was "
                                            "cancelled.\nNothing was deleted."});
    // A round trip lets the late reply arrive and be handled before the checks that nothing was
    // deleted.
    ASSERT_TRUE(RoundTrip(*m_session));
    EXPECT_TRUE(received("DeleteUA").isEmpty());
    // The document still lists the box.
    EXPECT_TRUE(m_document->UANumbers().contains(2000));
}

// The answer-method list is no Tcl list: whether it names the box cannot be
// told, and that is said before the question, not skipped.
TEST_F(EditorAgainstSimulator, AnswerMethodsThatCannotBeReadAreSaidSoBeforeDeleting)
{
    // One more opening brace than closing brace, so the value is no well-formed Tcl list.
    const QString methods = QStringLiteral("{Lobby {2012 4 Incoming}");
    // Seeded as one bare word, so the simulator stores the malformed text as it stands.
    m_simulator->seed(QStringLiteral("var answer_method_list ") + TclBareWord(methods));
    openSheet(2012);
    // OK for the unreadable-list box, No for the delete question.
    m_boxes->answer({IDOK, IDNO});
    press(CMailboxPps::IDC_DELETE);
    EXPECT_EQ(m_boxes->texts(),
              QStringList({UnreadableListMessage(QStringLiteral("answer_method_list"), methods),
                           QStringLiteral("Are you sure you want to delete mailbox 2012?")}));
    EXPECT_TRUE(received("DeleteUA").isEmpty());
    // Reading the list changed no configuration on the server.
    EXPECT_TRUE(received("ConfigSetString").isEmpty());
}

// Every answer method whose settings cannot be read is one of a kind: a
// site of thousands of them gets one box, the first and their count, then
// the warning of the methods that could be read.
TEST_F(EditorAgainstSimulator, AnswerMethodsThatCannotBeReadAreToldInOneBoxWithTheirCount)
{
    // The first method is readable and names 2012. Each "Broken" entry holds a braced word
    // followed directly by more text, which cannot be read as a list.
    QStringList methods{QStringLiteral("{Lobby {2012 4 Incoming}}")};
    for (int i = 1; i <= 3000; ++i)
        methods << QStringLiteral("{Broken%1 {{x}y}}").arg(i);
    // 3001 methods in all, joined into one Tcl list.
    m_simulator->seed(QStringLiteral("var answer_method_list {%1}").arg(methods.join(u' ')));
    openSheet(2012);
    // Three boxes: the unreadable methods, the Lobby warning, then the question answered No.
    m_boxes->answer({IDOK, IDOK, IDNO});
    press(CMailboxPps::IDC_DELETE);
    // Only the first broken method is quoted, with the count of the rest: 3000 broken minus the
    // one shown gives 2999.
    EXPECT_EQ(m_boxes->texts(),
              QStringList({UnreadableListMessage(QStringLiteral("an answer method in answer_method_list"),
                                                 QStringLiteral("Broken1 {{x}y}")) +
                               QStringLiteral("\n\n2999 more like it were found."),
                           QStringLiteral("Answer method Lobby defines 2012 as a greeting user agent.  Remember to "
                                          "assign a new greeting user agent to the referenced answer method."),
                           QStringLiteral("Are you sure you want to delete mailbox 2012?")}));
    EXPECT_TRUE(received("DeleteUA").isEmpty());
}

// --- reset -------------------------------------------------------------------

TEST_F(EditorAgainstSimulator, ResetTakesEveryPageBackToTheClassOfServiceOnYes)
{
    openSheet(2004);
    // The same question is expected for both presses.
    const QString question =
        "Reset will revert all values on all pages to be taken from the parent Class Of "
        "Service.\nThe effected values are marked with a blue exclamation point.  Do you want "
        "to continue?";
    // No leaves every page untouched.
    m_boxes->answer(IDNO);
    press(CMailboxPps::IDC_RESET);
    EXPECT_TRUE(options().resetOrder.isEmpty());

    m_boxes->answer(IDYES);
    press(CMailboxPps::IDC_RESET);
    EXPECT_EQ(m_boxes->texts(), QStringList({question, question}));
    // Reset puts the sheet back in normal mode.
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
    // Page 0 was reset once, by the Yes press only.
    EXPECT_EQ(options().resetOrder, QStringList{"1"});
    // The reset field shows the inherited value.
    EXPECT_TRUE(options().field("MaxMessages").showsInherited);
    // Options (0x1), menus (0x100), then groups (0x1000).
    EXPECT_EQ(m_sheet->page(2).resetOrder, QStringList{"100"});
    apply();
    // One line holding reverts for &Comment and MaxMessages in that order, with stamp 1.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2004 1 ~&Comment {} ~MaxMessages {} "});
}

// --- class of service --------------------------------------------------------

TEST_F(EditorAgainstSimulator, ParentChecksRefuseItselfDescendantsAndLoopsOnTheServer)
{
    openSheet(30);
    // Each row shows one refused combination and the message it must produce.
    struct {
        long edited;
        long parent;
        const char *message;
    } const cases[] = {
        {30, 30, "You cannot make a COS a parent of itself."},
        {10, 31, "COS 10 is a parent of COS 31."},
        {10, 30, "COS 10 is a parent of COS 30."},
    };
    for (const auto &c : cases) {
        m_boxes->answer(IDOK);
        // A true return means the combination was refused.
        EXPECT_TRUE(m_sheet->CheckParentCycle(c.edited, c.parent)) << c.message;
        EXPECT_EQ(m_boxes->texts().last(), c.message);
    }
    // The box count before the allowed case.
    const int shown = m_boxes->texts().size();
    // 31 under 40 is allowed, and no box appears.
    EXPECT_FALSE(m_sheet->CheckParentCycle(31, 40));
    EXPECT_EQ(m_boxes->texts().size(), shown);

    // Puts two boxes on the server that name each other as parent.
    m_simulator->seed("ua 7002 -parent 7003 {}\nua 7003 -parent 7002 {}");
    m_boxes->answer(IDOK);
    // The check follows the parents on the server and finds the loop through 7002.
    EXPECT_TRUE(m_sheet->CheckParentCycle(30, 7002));
    EXPECT_EQ(m_boxes->texts().last(), "Cycle detected in tree having COS 7002.");
}

TEST_F(EditorAgainstSimulator, ChangeParentMovesTheBoxAndShowsIt)
{
    openSheet(31);
    // Moves box 31 under 40. The record shows the new parent once the box is read back.
    ASSERT_TRUE(m_sheet->ChangeParent(40));
    ASSERT_TRUE(waitUntil([&] { return m_sheet->Record().GetParentNumber() == 40; }));
    m_boxes->answer(IDOK);
    // Box 31 as its own parent is refused with the same message the cycle check gives.
    EXPECT_FALSE(m_sheet->ChangeParent(31));
    EXPECT_EQ(m_boxes->texts(), QStringList{"You cannot make a COS a parent of itself."});
}

} // namespace

namespace {

// --- closing, refreshing, the port status document ------------------------------

TEST_F(EditorAgainstSimulator, ClosingWithUnsavedEditsAsksAndNoSavesThem)
{
    // Yes discards and No saves, as the two answers below show.
    const QString question =
        "Do you want to close the Mailbox Editor window and discard the changes you have made "
        "without updating the Mailbox data in the server?";
    openSheet(2004);
    // With no edits, the close goes ahead without any question.
    EXPECT_TRUE(m_sheet->QueryClose());
    EXPECT_TRUE(m_boxes->texts().isEmpty());

    options().edit("MaxMessages", [](TextValue &v) { v.PutText("70"); });
    // Yes closes and sends nothing.
    m_boxes->answer(IDYES);
    EXPECT_TRUE(m_sheet->QueryClose());
    EXPECT_TRUE(received("UpdateUA").isEmpty());

    // No saves the edit, then lets the close go ahead.
    m_boxes->answer(IDNO);
    EXPECT_TRUE(m_sheet->QueryClose());
    EXPECT_EQ(m_boxes->texts(), QStringList({question, question}));
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2004 1 MaxMessages {70} "});
}

TEST_F(EditorAgainstSimulator, SavingOnCloseABoxChangedMeanwhileAsksWhetherToCommit)
{
    // Asked first; answering No there means saving.
    const QString closing =
        "Do you want to close the Mailbox Editor window and discard the changes you have made "
        "without updating the Mailbox data in the server?";
    // Asked second, when the save finds the box changed on the server.
    const QString changed = "Another operation has modified this User Agent.\nPress Cancel to discard your "
                            "changes or press OK to commit your changes.";
    openSheet(2004);
    // Makes the sheet's copy of 2004 stale before the edit.
    ASSERT_FALSE(m_session->Execute("UpdateUA 2004 WithForce &Comment {meanwhile}").IsRefused());
    m_simulator->clearLog();

    // Cancel (as Escape and the box's close box): nothing is sent, and the
    // window stays with its edits.
    options().edit("MaxMessages", [](TextValue &v) { v.PutText("71"); });
    // No to the close question, then Cancel to the second question.
    m_boxes->answer({IDNO, IDCANCEL});
    // QueryClose returns false, so the window stays.
    EXPECT_FALSE(m_sheet->QueryClose());
    EXPECT_EQ(m_boxes->texts(), QStringList({closing, changed}));
    // OK and Cancel, with a question icon.
    EXPECT_EQ(m_boxes->transcript().back().type, UINT(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_TRUE(options().IsModified());
    EXPECT_EQ(options().field("MaxMessages").GetText(), "71");

    // OK: the edits go with force.
    m_boxes->answer({IDNO, IDOK});
    EXPECT_TRUE(m_sheet->QueryClose());
    EXPECT_EQ(m_boxes->texts(), QStringList({closing, changed, closing, changed}));
    // "WithForce" stands in place of the stamp.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2004 WithForce MaxMessages {71} "});
}

TEST_F(EditorAgainstSimulator, RefreshReadsTheBoxAndTheListAgain)
{
    openSheet(2004);
    // Refresh is expected to put the title back to "Mailbox Editor".
    m_document->SetTitle("Mailbox Editor - New User Agents");
    const int rows = m_sheet->ListCtrl()->GetItemCount();
    // Creates box 2400 on the server behind the sheet's back.
    ASSERT_FALSE(m_session->Execute("CreateUA 2400 0 30 -1 0").IsRefused());
    press(CMailboxPps::IDC_REFRESH);
    EXPECT_EQ(m_document->GetTitle(), "Mailbox Editor");
    EXPECT_TRUE(m_document->UANumbers().contains(2400));
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ListCtrl()->GetItemCount() == rows + 1; }));
    // Refresh reads the shown box once and asks ParmsForUAType once.
    EXPECT_EQ(received("GetUA 2004"), QStringList{"GetUA 2004"});
    EXPECT_EQ(received("ParmsForUAType").size(), 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(EditorAgainstSimulator, RefreshAfterADeleteAsksOnlyForBoxesThatExist)
{
    openSheet(2007);
    // The one queued Yes answers the delete question, as 2007 has no answer-method warning.
    m_boxes->answer(IDYES);
    press(CMailboxPps::IDC_DELETE);
    ASSERT_EQ(received("DeleteUA"), QStringList{"DeleteUA 2007"});
    // The sheet goes on with a box of the refilled list.
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() != -1; }));
    const long shown = m_sheet->ShownNumber();
    EXPECT_NE(shown, 2007);
    EXPECT_TRUE(m_document->UANumbers().contains(shown));
    // The box now shown exists on the server.
    EXPECT_FALSE(m_session->Execute(QStringLiteral("GetUA %1").arg(shown)).IsRefused());

    m_simulator->clearLog();
    press(CMailboxPps::IDC_REFRESH);
    // The ParmsForUAType line marks the refresh; settle then lets the rest of its replies come in.
    ASSERT_TRUE(waitUntil([&] { return received("ParmsForUAType").size() == 1; }));
    settle();
    EXPECT_TRUE(received("GetUA 2007").isEmpty());
    // The deleted box is not asked for again; the shown one is asked for exactly once.
    EXPECT_EQ(received(QStringLiteral("GetUA %1").arg(shown)).count(QStringLiteral("GetUA %1").arg(shown)), 1);
    EXPECT_EQ(m_sheet->ShownNumber(), shown);
    // The only box in the whole test is the delete question.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Are you sure you want to delete mailbox 2007?"});
}

TEST_F(EditorAgainstSimulator, EditsStayInTheOpenWindowWhenTheSaveOnCloseIsRefused)
{
    openSheet(2004);
    options().edit("MaxMessages", [](TextValue &v) { v.PutText("70"); });
    m_simulator->failCommand("UpdateUA", "disk full");
    // No to the close question asks for a save; the queued OK acknowledges the refusal.
    m_boxes->answer({IDNO, IDOK}); // save them; the refusal is read
    m_sheet->close();
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts().at(1).contains("disk full"));
    // The window stays open with its edit.
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_TRUE(options().IsModified());
    EXPECT_EQ(options().field("MaxMessages").GetText(), "70");

    // Saved once the server takes it, the window closes.
    m_simulator->clearFailure("UpdateUA");
    // With the failure cleared, No saves and the window closes.
    m_boxes->answer(IDNO);
    m_sheet->close();
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(received("UpdateUA").last(), "UpdateUA 2004 1 MaxMessages {70} ");
}

TEST_F(EditorAgainstSimulator, ClassOfServiceEditorRunsEachButtonsCommandOnce)
{
    // A class-of-service document instead of a mailbox document, otherwise set up as openSheet
    // does.
    m_document = std::make_unique<CCOSDoc>(everyBox());
    ASSERT_TRUE(m_document->OnNewDocument(*m_session, login()));
    const long first = m_document->GetCurrentUANumber();
    m_sheet = std::make_unique<TestSheet>(QStringLiteral("COS Mailbox Configuration"), m_document->Channel(),
                                          first, m_document.get());
    m_sheet->AddPages();
    m_sheet->Create();
    ASSERT_TRUE(m_sheet->IsCOSEditor());
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == first; }));
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ListCtrl()->GetItemCount() > 0; }));
    m_simulator->clearLog();

    press(CMailboxPps::IDC_REFRESH);
    // Waits for the refresh, then settles, so every command it caused is counted.
    ASSERT_TRUE(waitUntil([&] { return received("ParmsForUAType").size() >= 1; }));
    settle();
    // Each of the refresh's commands is sent once: the list query, the GetUA for the shown box and
    // ParmsForUAType.
    EXPECT_EQ(received("GetUAList4Property").size(), 1);
    EXPECT_EQ(received(QStringLiteral("GetUA %1").arg(first)).size(), 1);
    EXPECT_EQ(received("ParmsForUAType").size(), 1);

    // No to the reset question, then No to the delete question.
    m_boxes->answer(IDNO);
    press(CMailboxPps::IDC_RESET);
    m_boxes->answer(IDNO);
    press(CMailboxPps::IDC_DELETE);
    // One UAHasChildren check for the delete.
    EXPECT_EQ(received("UAHasChildren").size(), 1);
    EXPECT_EQ(m_boxes->texts().size(), 2) << m_boxes->texts().join('|').toStdString();
    // Both queued answers were taken, so exactly two boxes were asked.
    EXPECT_EQ(m_boxes->pendingAnswers(), 0);
}

TEST_F(EditorAgainstSimulator, AccountWithoutBoxesCannotOpenTheEditor)
{
    // An account whose predicate accepts no box.
    CAdminDoc document(CAdminDoc::Account{[](long) { return false; }, false});
    m_boxes->answer(IDOK);
    // The document refuses to open and says why.
    EXPECT_FALSE(document.OnNewDocument(*m_session, login()));
    EXPECT_EQ(m_boxes->texts(),
              QStringList{"There is no existing User Agents administered by your account.  The "
                          "Editor can not start."});
}

} // namespace

namespace {

TEST_F(EditorAgainstSimulator, HelpWithoutInstalledHelpSaysSoAtEveryRequest)
{
    // Points the help lookup at a folder that was never made, so no help can be found.
    qputenv("VERBANTA_HELP_DIR", m_folder.filePath("nohelp").toUtf8());
    openSheet(2004);
    m_boxes->answer({IDOK, IDOK});
    // Two help requests in a row, each answered with its own box.
    SendMessage(m_sheet->GetSafeHwnd(), WM_HELP, 0, 0);
    SendMessage(m_sheet->GetSafeHwnd(), WM_HELP, 0, 0);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts().last().startsWith("Help is not installed"));
}

} // namespace

namespace {

TEST_F(EditorAgainstSimulator, ChangedNamesOfferADirectorySyncWhenTheServerHasOne)
{
    // The demo server has the directory-sync alias.
    openSheet(2004, m_session.get());
    int requests = 0;
    // Counts directorySyncRequested emissions.
    QObject::connect(m_sheet.get(), &CMailboxPps::directorySyncRequested, [&] { ++requests; });

    options().edit("&Comment", [](TextValue &v) { v.PutText("renamed"); });
    apply();
    // namesChanged is still false, so saving asks nothing.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << "no name changed";

    // The flag is set by hand before the next save.
    m_sheet->CommonFields().namesChanged = true;
    options().edit("&Comment", [](TextValue &v) { v.PutText("renamed again"); });
    m_boxes->answer(IDYES);
    // Yes to the synchronize question makes the sheet emit directorySyncRequested once.
    apply();
    EXPECT_EQ(m_boxes->texts(), QStringList{"Would you like to synchronize now?"});
    EXPECT_EQ(requests, 1);
    // Asking clears the flag.
    EXPECT_FALSE(m_sheet->CommonFields().namesChanged);
}

TEST_F(EditorAgainstSimulator, ServerWithoutDirectorySyncAsksNothing)
{
    // The alias list is refused, so the server is treated as having no directory sync.
    m_simulator->failCommand("GetAliasList", "no aliases");
    m_boxes->answer(IDOK);
    openSheet(2004, m_session.get());
    // Opening showed the refusal once.
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().contains("no aliases"));
    m_sheet->CommonFields().namesChanged = true;
    options().edit("&Comment", [](TextValue &v) { v.PutText("renamed"); });
    // The save goes through, and no synchronize question follows even though namesChanged is set.
    apply();
    EXPECT_EQ(m_sheet->MessageLine(), "Changes saved.");
    EXPECT_EQ(m_boxes->texts().size(), 1);
}

} // namespace

namespace {

// --- the attached list and the size limits ---------------------------------

TEST_F(EditorAgainstSimulator, AttachedListFillsTheBandBelowTheSheetAndTheWindowOnlyGrowsTaller)
{
    QWidget desktop;
    QMdiArea *area = showDesktop(desktop);
    CAdminTemplate mailboxes(area, *m_session, login(),
                             [] { return std::make_unique<CAdminDoc>(everyBox()); });
    ASSERT_NE(mailboxes.OpenCountedDocument("Mailbox Editor"), nullptr);
    CChildFrame *frame = mailboxes.LastFrame();
    CMailboxPps *sheet = frame->GetActiveView()->Sheet();
    // More than 300 rows means the box list has been read in.
    ASSERT_TRUE(waitUntil([&] { return sheet->ListCtrl()->GetItemCount() > 300; }));

    // Compared at 16 pixels; the next check guards against two null images comparing equal.
    EXPECT_EQ(frame->windowIcon().pixmap(16).toImage(), ApplicationIcon().pixmap(16).toImage());
    EXPECT_FALSE(frame->windowIcon().pixmap(16).toImage().isNull());

    // The window holds exactly the attached layout, and no less.
    const QSize attached = sheet->AttachedSize();
    ASSERT_TRUE(attached.isValid());
    EXPECT_EQ(frame->size(), attached);
    // The minimum is the attached size, and the width may not grow past it.
    EXPECT_EQ(frame->minimumSize(), attached);
    EXPECT_EQ(frame->maximumWidth(), attached.width());

    // The size-limit question reaches the sheet through the frame and the view.
    MINMAXINFO limits;
    // Large limits are sent in so the check shows which ones the sheet narrows.
    limits.ptMaxTrackSize = {5000, 5000};
    limits.ptMaxSize = {5000, 5000};
    // The message goes to the frame. The frame passes it through the view to the sheet, which
    // answers 1.
    EXPECT_EQ(SendMessage(frame->GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)), 1);
    EXPECT_EQ(limits.ptMinTrackSize.x, attached.width());
    EXPECT_EQ(limits.ptMinTrackSize.y, attached.height());
    EXPECT_EQ(limits.ptMaxTrackSize.x, attached.width());
    EXPECT_EQ(limits.ptMaxSize.x, attached.width());
    // The maximum height stays as sent; only the width is clamped.
    EXPECT_EQ(limits.ptMaxTrackSize.y, 5000) << "the height is not limited";

    // The list lies in the sheet's band: 5 pixels in from the left, right and
    // bottom edges, its top the screen's rise above the bottom.
    const CMailboxPps::AttachedListPlacement placement =
        CMailboxPps::AttachedListPlacementFor(sheet->screen()->geometry().width());
    // The list lies 5 pixels from the left, right and bottom edges of the sheet, and its height is
    // checked.
    const auto expectListInBand = [&](int height) {
        const QRect list = sheet->ListCtrl()->geometry();
        EXPECT_EQ(list.left(), 5);
        EXPECT_EQ(sheet->width() - (list.right() + 1), 5);
        EXPECT_EQ(sheet->height() - (list.bottom() + 1), 5);
        EXPECT_EQ(list.height(), height);
    };
    // Top at the rise above the bottom, bottom 5 pixels up, so height equals rise minus 5.
    expectListInBand(placement.rise - 5);
    const QPushButton *refresh = sheet->GetDlgItem<QPushButton>(CMailboxPps::IDC_REFRESH);
    // The bottom of the Refresh button lies above the band's top.
    EXPECT_LT(refresh->mapTo(sheet, QPoint(0, refresh->height())).y(), sheet->height() - placement.band);

    // The screenshot goes under the build folder named by the environment variable.
    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(desktop.grab().save(folder + "/mailbox_editor_attached_list.png"));

    // Taller: the list takes it all and its top stays; wider: refused.
    const QRect before = sheet->ListCtrl()->geometry();
    const QPoint buttons = refresh->pos();
    // Asks for 200 more width and 150 more height.
    frame->resize(attached.width() + 200, attached.height() + 150);
    // Posted layout events are handled before the sizes are read.
    DrainPostedEvents();
    // The width stays attached; the 150 of height is taken.
    EXPECT_EQ(frame->size(), QSize(attached.width(), attached.height() + 150));
    EXPECT_EQ(sheet->ListCtrl()->geometry().topLeft(), before.topLeft());
    // The list keeps its top and grows by the full 150; the buttons do not move.
    expectListInBand(placement.rise - 5 + 150);
    EXPECT_EQ(refresh->pos(), buttons);
    // Smaller than the minimum in both directions: the frame keeps the attached size.
    frame->resize(attached.width() - 100, attached.height() - 50);
    EXPECT_EQ(frame->size(), attached);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(EditorAgainstSimulator, ActivatedEditorWindowPutsTheFocusInItsList)
{
    QWidget desktop;
    QMdiArea *area = showDesktop(desktop);
    CAdminTemplate mailboxes(area, *m_session, login(),
                             [] { return std::make_unique<CAdminDoc>(everyBox()); });
    ASSERT_NE(mailboxes.OpenCountedDocument("Mailbox Editor"), nullptr);
    CChildFrame *first = mailboxes.LastFrame();
    // Two windows, so the loop can activate one after the other.
    ASSERT_NE(mailboxes.OpenCountedDocument("Mailbox Editor"), nullptr);
    CChildFrame *second = mailboxes.LastFrame();
    // Only now: on a slow run a login's status window takes the activation
    // and leaves none behind, with no window manager here to hand it back.
    QCoreApplication::processEvents();
    // Only once the desktop window is active do sub-window activations give focus.
    desktop.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return desktop.isActiveWindow(); }));

    // first, second and then first again, so both an initial activation and a return are checked.
    for (CChildFrame *frame : {first, second, first}) {
        // Away from the list first, so only the activation can bring it back.
        area->setActiveSubWindow(frame);
        // Focus goes to Refresh first, so only the activation can put it back in the list.
        frame->GetActiveView()->Sheet()->GetDlgItem(CMailboxPps::IDC_REFRESH)->setFocus();
        // Moving to the other window and back activates `frame` once more.
        area->setActiveSubWindow(frame == first ? second : first);
        area->setActiveSubWindow(frame);
        EXPECT_EQ(QApplication::focusWidget(), frame->GetActiveView()->Sheet()->ListCtrl())
            << frame->windowTitle().toStdString();
    }
}

// Expected placement for a given screen width.
struct ScreenCase {
    int screenWidth;
    int band;
    int rise;
};

class AttachedListOnScreen : public testing::TestWithParam<ScreenCase> {};

// AttachedListPlacementFor is checked as a pure function of the width, without any window.
TEST_P(AttachedListOnScreen, SmallScreensGiveTheListLessRoom)
{
    const CMailboxPps::AttachedListPlacement placement =
        CMailboxPps::AttachedListPlacementFor(GetParam().screenWidth);
    EXPECT_EQ(placement.band, GetParam().band);
    EXPECT_EQ(placement.rise, GetParam().rise);
}

// 640 and 800 give band 120 and rise 80. 801 and 1920 give band 105 and rise 95, so 801 is the
// smallest width shown with the wider-screen values.
INSTANTIATE_TEST_SUITE_P(Screens, AttachedListOnScreen,
                         testing::Values(ScreenCase{640, 120, 80}, ScreenCase{800, 120, 80},
                                         ScreenCase{801, 105, 95}, ScreenCase{1920, 105, 95}),
                         [](const auto &info) { return "Width" + std::to_string(info.param.screenWidth); });

// --- the class-of-service choice while a page holds edits -------------------------

TEST_F(EditorAgainstSimulator, ClassOfServiceChoiceWaitsUntilThePagesEditsAreSavedOrDiscarded)
{
    openSheet(2004);
    ASSERT_TRUE(m_sheet->SetActivePage(TestSheet::ChoicePageIndex));
    ChoicePage &page = m_sheet->choicePage();
    // Waits until the page has loaded 2004.
    ASSERT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2004; }));
    QWidget *choice = page.GetDlgItem(ChoicePage::IDC_COS);
    QWidget *more = page.GetDlgItem(ChoicePage::IDC_COS_MORE);
    EXPECT_TRUE(choice->isEnabled());
    // The count before the save's reload.
    const int loads = page.loads();

    // setText emits the edit's change, which marks the page modified. The sheet then greys both
    // registered class-of-service controls.
    page.GetDlgItem<QLineEdit>(ChoicePage::IDC_MAX_MESSAGES)->setText(QStringLiteral("7"));
    EXPECT_FALSE(choice->isEnabled());
    EXPECT_FALSE(more->isEnabled());

    // Saved: the box is read again, which frees the choice.
    apply();
    EXPECT_EQ(received("UpdateUA").size(), 1);
    ASSERT_TRUE(waitUntil([&] { return choice->isEnabled(); }));
    EXPECT_TRUE(more->isEnabled());
    EXPECT_FALSE(page.IsModified());
    // The page's child window also counted the reload.
    EXPECT_GT(page.loads(), loads) << "the reload reaches the page's own windows";

    // Discarded by moving to another box.
    page.GetDlgItem<QLineEdit>(ChoicePage::IDC_MAX_MESSAGES)->setText(QStringLiteral("8"));
    ASSERT_FALSE(choice->isEnabled());
    m_sheet->ListCtrl()->SelectItem(m_sheet->ListCtrl()->FindItemByText("2007"));
    // OK to "Discard changes?" lets 2007 load and frees the choice.
    m_boxes->answer(IDOK);
    m_document->SendAsync(m_sheet.get(), WM_SERVER_REPLY, CMailboxPps::GetUARequestCode, "GetUA 2007");
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007; }));
    EXPECT_TRUE(choice->isEnabled());
}

TEST_F(EditorAgainstSimulator, ControlsAreSwitchedOnAChangeOfStateOrAfterANewRegistration)
{
    openSheet(2004);
    // Stack buttons that outlive every call below.
    QPushButton first;
    QPushButton second;
    m_sheet->RegisterControl(&first);
    m_sheet->EnableAllControls(false);
    EXPECT_FALSE(first.isEnabled());

    // Enabled by hand behind the sheet's back.
    first.setEnabled(true);
    // The same state as the last call, so no control is touched.
    m_sheet->EnableAllControls(false);
    EXPECT_TRUE(first.isEnabled()) << "the same state again does nothing";

    // A new registration makes the next call apply to every registered control, even at the same
    // state.
    m_sheet->RegisterControl(&second);
    m_sheet->EnableAllControls(false);
    EXPECT_FALSE(first.isEnabled()) << "a new control makes the next call apply to all";
    EXPECT_FALSE(second.isEnabled());

    {
        // Registered and then destroyed at the end of the block.
        QPushButton gone;
        m_sheet->RegisterControl(&gone);
    }
    m_sheet->EnableAllControls(true);
    // The destroyed control is passed over and the others are enabled.
    EXPECT_TRUE(first.isEnabled() && second.isEnabled()) << "a control that went is passed over";
}

// --- the unified-messaging switch -------------------------------------------------

QString switchScript(long box, int disable)
{
    // Builds the one script the sheet sends: a forced UpdateUA of the switch and a GetUA of the
    // box, inside catch, then the result. For box 2004 and disable 0 it gives "catch {UpdateUA
    // 2004 WithForce Nf_22_Disable 0\r\nGetUA 2004 \r\n} result\r\nset result".
    return QStringLiteral(
               "catch {UpdateUA %1 WithForce Nf_22_Disable %2\r\nGetUA %1 \r\n} result\r\nset result")
        .arg(box)
        .arg(disable);
}

// Answers "22" for EmrId_AIM_Normal and a null QString for any other name. The switch's property
// name is built from that answer.
CInhPropertyPg::ServerVariable demoVariables()
{
    // The demo server's unified-messaging notification.
    return [](const QString &name) { return name == "EmrId_AIM_Normal" ? QStringLiteral("22") : QString(); };
}

struct SwitchCase {
    const char *name;
    // The pending mode chosen before the sheet applies.
    CMailboxPps::Mode mode;
    // Value expected for Nf_22_Disable.
    int disable;
};

class EditorSwitchesUnifiedMessaging : public EditorAgainstSimulator,
                                       public testing::WithParamInterface<SwitchCase> {};

TEST_P(EditorSwitchesUnifiedMessaging, StoresTheSwitchAndReloadsTheBox)
{
    const SwitchCase &c = GetParam();
    openSheet(2004);
    // Without these variables the sheet finds no notification name, as
    // SwitchThatCannotBeAppliedSaysWhy shows.
    m_sheet->SetServerVariables(demoVariables());
    const int loads = options().loads();
    m_sheet->SetPendingAction(c.mode);
    // Sent synchronously, so the command is out before the next line.
    SendMessage(m_sheet->GetSafeHwnd(), CMailboxPps::WM_APPLY_USER_AGENT, 0, 0);

    // One script, then what reading the box back takes (its event maps).
    EXPECT_EQ(m_simulator->commandTexts().value(0), switchScript(2004, c.disable));
    // One catch script.
    EXPECT_EQ(received("catch").size(), 1);
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    // After the switch the mode returns to normal.
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
    const QString stored = QString::number(c.disable);
    // The record comes from the script's GetUA, so it holds what the server stored.
    EXPECT_EQ(m_sheet->Record().GetProperty("Nf_22_Disable"), stored) << "the record is the server's";
    EXPECT_EQ(options().loads(), loads + 1) << "the pages reload";
    // Read with the fixture's session, independently of the sheet.
    const CUserAgent onServer(m_session->Execute("GetUA 2004").ServerText(), CTclList());
    EXPECT_EQ(onServer.GetProperty("Nf_22_Disable"), stored);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// On clears the disable flag (0); Off sets it (1).
const SwitchCase kSwitchCases[] = {
    {"On", CMailboxPps::ModeUnifiedOn, 0},
    {"Off", CMailboxPps::ModeUnifiedOff, 1},
};

INSTANTIATE_TEST_SUITE_P(Switch, EditorSwitchesUnifiedMessaging, testing::ValuesIn(kSwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorAgainstSimulator, SwitchChosenWithUnsavedEditsIsAppliedOnceTheSaveReloadsTheBox)
{
    openSheet(2004);
    m_sheet->SetServerVariables(demoVariables());
    options().edit("MaxMessages", [](TextValue &v) { v.PutText("90"); });
    // Chosen while page 0 holds an edit.
    m_sheet->SetPendingAction(CMailboxPps::ModeUnifiedOn);
    apply();
    // The switch runs only after the save's reload, so the test waits for normal mode.
    ASSERT_TRUE(waitUntil([&] { return m_sheet->GetMode() == CMailboxPps::ModeNormal; }));
    const QStringList sent = m_simulator->commandTexts();
    ASSERT_TRUE(sent.contains(switchScript(2004, 0))) << sent.join('|').toStdString();
    // The save's UpdateUA was sent before the switch script.
    EXPECT_LT(sent.indexOf("UpdateUA 2004 1 MaxMessages {90} "), sent.indexOf(switchScript(2004, 0)));
    EXPECT_EQ(m_sheet->Record().GetProperty("Nf_22_Disable"), "0");
    // Both the edit and the switch are in the record.
    EXPECT_EQ(m_sheet->Record().GetProperty("MaxMessages"), "90");
}

TEST_F(EditorAgainstSimulator, PendingSwitchIsDroppedWhenAnotherBoxLoads)
{
    openSheet(2004);
    m_sheet->SetServerVariables(demoVariables());
    // Off is pending while another box is asked for.
    m_sheet->SetPendingAction(CMailboxPps::ModeUnifiedOff);
    m_sheet->SendGetUA(2007);
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007; }));
    // Loading another box drops the pending switch: the mode is normal and no catch script was
    // sent.
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
    EXPECT_TRUE(received("catch").isEmpty());
}

TEST_F(EditorAgainstSimulator, SwitchThatCannotBeAppliedSaysWhy)
{
    openSheet(2004);
    const int loads = options().loads();

    // No notification name from the server: nothing to switch.
    m_boxes->answer(IDOK);
    m_sheet->SetPendingAction(CMailboxPps::ModeUnifiedOn);
    SendMessage(m_sheet->GetSafeHwnd(), CMailboxPps::WM_APPLY_USER_AGENT, 0, 0);
    // Nothing is sent.
    EXPECT_TRUE(m_simulator->commandTexts().isEmpty());
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts().first(), "UA 2004: the server names no unified messaging notification.");

    // The server refuses: what came back is shown beside what was sent.
    m_sheet->SetServerVariables(demoVariables());
    // The UpdateUA inside the script is refused with "box is busy".
    m_simulator->failCommand("UpdateUA", "box is busy");
    m_boxes->answer(IDOK);
    m_sheet->SetPendingAction(CMailboxPps::ModeUnifiedOn);
    SendMessage(m_sheet->GetSafeHwnd(), CMailboxPps::WM_APPLY_USER_AGENT, 0, 0);
    ASSERT_EQ(m_boxes->texts().size(), 2);
    const QString shown = m_boxes->texts().last();
    // The box quotes what came back and then what was sent.
    EXPECT_TRUE(shown.startsWith("UA 2004: Received \"")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("box is busy")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\". Sent \"" + switchScript(2004, 0) + "\"")) << shown.toStdString();
    // With the switch refused the pages are not reloaded, and the mode still returns to normal.
    EXPECT_EQ(options().loads(), loads);
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
}

} // namespace

namespace {

TEST_F(EditorAgainstSimulator, ResetMakesTheMissingPagesWhichLoadTheBoxBeforeTheyAreReset)
{
    openSheet(2004);
    ChoicePage &page = m_sheet->choicePage();
    // The choice page has not been shown, so it has no window yet.
    ASSERT_FALSE(page.HasWindow());
    m_boxes->answer(IDYES);
    press(CMailboxPps::IDC_RESET);
    // Reset made the page's window.
    ASSERT_TRUE(page.HasWindow());
    // The page held 2004 before its ResetToParent ran.
    EXPECT_TRUE(page.loadedBeforeReset);
    // The page's number field shows the box.
    EXPECT_EQ(page.GetDlgItemText(CInhPropertyPg::IDC_MAILBOX_NUMBER), "2004");
    // The reset creates the page without switching to it.
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0) << "the page shown before stays shown";
}

TEST_F(EditorAgainstSimulator, MailboxNumberTypedOnAPageShowsThatBox)
{
    openSheet(2004);
    ASSERT_TRUE(m_sheet->SetActivePage(TestSheet::ChoicePageIndex));
    ChoicePage &page = m_sheet->choicePage();
    ASSERT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2004; }));
    // The typed number takes effect when the edit loses focus.
    page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_MAILBOX_NUMBER)->setText("2007");
    // Standard WM_COMMAND packing: control id in the low word, EN_KILLFOCUS in the high word.
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CInhPropertyPg::IDC_MAILBOX_NUMBER, EN_KILLFOCUS),
                0);
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007; }));
    EXPECT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2007; }));
    // The sheet asks for 2007 with a GetUA of its own.
    EXPECT_EQ(received("GetUA 2007").value(0), "GetUA 2007") << "the document asks for a box of its own";
}

} // namespace

namespace {

// --- a question left, a wait cancelled, a box on its way --------------------------

// What a question left by Escape or its close box answers (the message
// box's own tests show it): neither Yes nor No.
constexpr int kLeftByEscape = IDCANCEL;

const QString kCloseQuestion = "Do you want to close the Mailbox Editor window and discard the changes you have "
                               "made without updating the Mailbox data in the server?";

// The centre of the close box in the title bar of an MDI window.
QPoint closeBoxOf(QMdiSubWindow *window)
{
    // Builds the title-bar option as the style would draw it, so the close button's rectangle
    // matches the one shown.
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = window->windowState();
    // The title bar is the window's full width and the style's title-bar height.
    option.rect = QRect(0, 0, window->width(),
                        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    return window->style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window)
        .center();
}

void saveScreenshot(QWidget *window, const QString &name)
{
    // The screenshot folder lies under the build folder named by the environment variable.
    const QString folder = qEnvironmentVariable("VERBANTA_BINARY_DIR") + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + "/" + name));
}

struct CloseAnswer {
    const char *name;
    // Queued for the close question.
    int answer;
    // Whether the window is still shown afterwards.
    bool windowStays;
    // Whether one UpdateUA with the edit was sent.
    bool saved;
};

// Lets googletest print a case by its name.
void PrintTo(const CloseAnswer &answer, std::ostream *out)
{
    *out << answer.name;
}

class EditorWindowCloses : public EditorAgainstSimulator, public testing::WithParamInterface<CloseAnswer> {};

TEST_P(EditorWindowCloses, ByItsCloseBoxAsTheQuestionIsAnswered)
{
    QWidget desktop;
    QMdiArea *area = showDesktop(desktop);
    CAdminTemplate mailboxes(area, *m_session, login(), [] {
        CAdminDoc::Account account = everyBox();
        // The document is given a page list holding just a ChoicePage, so page 0 has the comment
        // field used below.
        account.pages = [](CMailboxPps &sheet) {
            std::vector<std::unique_ptr<CPropertyPage>> pages;
            pages.push_back(std::make_unique<ChoicePage>(sheet));
            return pages;
        };
        return std::make_unique<CAdminDoc>(account);
    });
    CAdminDoc *editor = mailboxes.OpenCountedDocument("Mailbox Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    // Guarded with QPointer, since the frame may be destroyed when it closes.
    QPointer<CChildFrame> frame = mailboxes.LastFrame();
    CMailboxPps *sheet = frame->GetActiveView()->Sheet();
    const long box = editor->GetCurrentUANumber();
    // Filling the list asks the server too: input waits for that.
    ASSERT_TRUE(waitUntil([&] {
        // Input waits until the box is in, no load is pending and the list is filled.
        return sheet->ShownNumber() == box && !sheet->IsLoading() && sheet->ListCtrl()->GetItemCount() > 300;
    }));
    auto *comment = sheet->GetPage(0)->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
    ASSERT_NE(comment, nullptr);
    // The edit the administrator makes: the server's comment with " edited" appended.
    const QString edited = sheet->Record().GetProperty("&Comment") + " edited";
    // Built into the expected UpdateUA line.
    const int stamp = sheet->Record().GetChangeStamp();
    // The page made with the window loads the box once more when its window
    // has settled: that load is behind it before the administrator types.
    QCoreApplication::sendPostedEvents();
    m_simulator->clearLog();

    // The cursor goes to the end, so the typed text is appended.
    QTest::keyClick(comment, Qt::Key_End);
    QTest::keyClicks(comment, " edited");
    ASSERT_TRUE(sheet->GetPage(0)->IsModified());
    m_boxes->answer(GetParam().answer);
    const QPoint closeBox = closeBoxOf(frame);
    // The pointer comes over the box first: the title bar presses the
    // control the pointer is over. (The test's own move only sets the
    // cursor, which the offscreen windows do not always see.)
    QMouseEvent hover(QEvent::MouseMove, closeBox, frame->mapToGlobal(closeBox), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(frame, &hover);
    QTest::mouseClick(frame, Qt::LeftButton, {}, closeBox);
    // A window that stays sends nothing. A round trip on the editor's channel makes sure no save
    // is still on its way before the checks.
    if (GetParam().windowStays)
        ASSERT_TRUE(RoundTrip(*editor->Channel()));
    else
        ASSERT_TRUE(waitUntil([&] { return !frame || !frame->isVisible(); }));

    ASSERT_EQ(m_boxes->texts(), QStringList{kCloseQuestion});
    // The close question has only Yes and No; the Escape answer is neither.
    EXPECT_EQ(m_boxes->transcript().front().type, UINT(MB_YESNO));
    EXPECT_EQ(frame && frame->isVisible(), GetParam().windowStays);
    const QStringList expected =
        GetParam().saved
            ? QStringList{QStringLiteral("UpdateUA %1 %2 &Comment %3 ").arg(box).arg(stamp).arg(TclWord(edited))}
            : QStringList();
    EXPECT_EQ(received("UpdateUA"), expected);
    // The edit is kept only in a window that stays.
    if (GetParam().windowStays) {
        EXPECT_EQ(comment->text(), edited);
        EXPECT_TRUE(sheet->GetPage(0)->IsModified());
    }
}

// Escape or the close box keeps the window and saves nothing. Yes closes and discards. No saves
// and then closes.
INSTANTIATE_TEST_SUITE_P(Answers, EditorWindowCloses,
                         testing::Values(CloseAnswer{"LeftByEscapeOrCloseBox", kLeftByEscape, true, false},
                                         CloseAnswer{"Yes", IDYES, false, false},
                                         CloseAnswer{"No", IDNO, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorAgainstSimulator, ApplyWhoseWaitIsCancelledSaysItIsNotKnownWhetherItWasStoredAndReadsTheBoxAgain)
{
    openSheet(2006);
    ASSERT_TRUE(m_sheet->SetActivePage(TestSheet::ChoicePageIndex));
    ChoicePage &page = m_sheet->choicePage();
    ASSERT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2006; }));
    auto *comment = page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_COMMENT);
    // Ctrl+A selects the whole comment, so the typed text replaces it.
    QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(comment, "stored anyway");
    // Holds only the UpdateUA reply, for 4 seconds.
    m_simulator->delayNextReply(4000, "UpdateUA");
    m_boxes->answer(IDOK);
    {
        WaitNoticeCanceller administrator;
        // Cancels the first notice that matches the wait for UpdateUA.
        administrator.OnlyTheFirstNoticeSaying(CServerWait::ReplyText("UpdateUA"));
        press(ID_APPLY_NOW);
        EXPECT_EQ(administrator.cancelled(), 1);
    }
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts().first(),
              "The wait for the answer was cancelled.\nIt is not known whether the changes to mailbox 2006 "
              "were stored. The mailbox is read again from the server: check it before you apply again.");
    // A warning icon and nothing else, so a single OK button.
    EXPECT_EQ(m_boxes->transcript().front().type, UINT(MB_ICONWARNING));
    // The box is already being read again when the warning returns.
    EXPECT_TRUE(m_sheet->IsLoading());
    EXPECT_EQ(m_sheet->MessageLine(), "Loading mailbox 2006 from the server…");

    // The server had stored it: the box read again shows it, as the server holds it.
    ASSERT_TRUE(waitUntil([&] { return !m_sheet->IsLoading(); }));
    // The reload shows the text the server stored, and the page holds no edits.
    EXPECT_EQ(comment->text(), "stored anyway");
    EXPECT_FALSE(page.IsModified());
    // The UpdateUA went out once, stamp 3, before its wait was cancelled.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2006 3 &Comment {stored anyway} "});
    EXPECT_EQ(m_boxes->texts().size(), 1) << m_boxes->texts().join('|').toStdString();
}

// A click on the row of box `number`, scrolled into sight first.
void clickRow(CMailboxListCtrl &list, const QString &number)
{
    // The row of the list's model for the item whose text is `number`, in column 0.
    const QModelIndex row = list.model()->index(list.FindItemByText(number), 0);
    // Scrolls first, so the row's visual rectangle is inside the viewport.
    list.scrollTo(row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(row).center());
}

// The buttons that act on the box shown: greyed while another is on its way.
void expectEditingButtons(CMailboxPps &sheet, bool enabled)
{
    // Delete and Reset follow `enabled`; Refresh stays enabled in every state.
    for (int id : {int(CMailboxPps::IDC_DELETE), int(CMailboxPps::IDC_RESET)})
        EXPECT_EQ(sheet.GetDlgItem(id)->isEnabled(), enabled) << id;
    EXPECT_TRUE(sheet.GetDlgItem(CMailboxPps::IDC_REFRESH)->isEnabled());
}

TEST_F(EditorAgainstSimulator, BoxClickedWhileTheServerIsSlowSaysItIsLoadingAndHoldsTheButtonsUntilItIsIn)
{
    openSheet(2004);
    ASSERT_TRUE(m_sheet->SetActivePage(TestSheet::ChoicePageIndex));
    ChoicePage &page = m_sheet->choicePage();
    ASSERT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2004; }));
    expectEditingButtons(*m_sheet, true);
    // The next GetUA reply is held for 1.5 seconds.
    m_simulator->delayNextReply(1500, "GetUA");

    clickRow(*m_sheet->ListCtrl(), "2007");
    // The click starts a load at once and says so on the message line.
    EXPECT_TRUE(m_sheet->IsLoading());
    EXPECT_EQ(m_sheet->MessageLine(), "Loading mailbox 2007 from the server…");
    expectEditingButtons(*m_sheet, false);
    // An edit meanwhile is no reason to apply it to the box still shown.
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(ChoicePage::IDC_MAX_MESSAGES), "9");
    EXPECT_TRUE(page.IsModified());
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
    saveScreenshot(m_sheet.get(), "mailbox_editor_loading.png");

    // OK to "Discard changes?" when 2007 arrives.
    m_boxes->answer(IDOK);
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007; }));
    EXPECT_FALSE(m_sheet->IsLoading());
    EXPECT_EQ(m_boxes->texts(), QStringList{"Discard changes?"});
    // The message line is cleared once the box is in.
    EXPECT_EQ(m_sheet->MessageLine(), "");
    expectEditingButtons(*m_sheet, true);
    // The edit made during the load was never saved.
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

TEST_F(EditorAgainstSimulator, NumberTypedWhileTheServerIsSlowIsLoadedWhateverIsPressedMeanwhile)
{
    openSheet(2004);
    ASSERT_TRUE(m_sheet->SetActivePage(TestSheet::ChoicePageIndex));
    ChoicePage &page = m_sheet->choicePage();
    ASSERT_TRUE(waitUntil([&] { return page.GetMailboxNumber() == 2004; }));
    // The sheet must be the active window for the focus and the keys below.
    m_sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
    auto *number = page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_MAILBOX_NUMBER);
    number->setFocus();
    m_simulator->delayNextReply(1500, "GetUA");

    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(number, "2007");
    // Tab takes focus out of the number field, which starts the load of 2007.
    QTest::keyClick(number, Qt::Key_Tab);
    ASSERT_FALSE(number->hasFocus());
    EXPECT_TRUE(m_sheet->IsLoading());
    EXPECT_EQ(m_sheet->MessageLine(), "Loading mailbox 2007 from the server…");
    expectEditingButtons(*m_sheet, false);
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(ChoicePage::IDC_MAX_MESSAGES), "9");
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());
    // Refresh asks again for the box on its way, not for the one it replaces.
    press(CMailboxPps::IDC_REFRESH);

    m_boxes->answer(IDOK);
    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 2007 && !m_sheet->IsLoading(); }));
    EXPECT_EQ(number->text(), "2007");
    // The typed number and the refresh each sent one GetUA 2007.
    EXPECT_EQ(received("GetUA 2007").size(), 2);
    EXPECT_TRUE(received("GetUA 2004").isEmpty());
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    // One "Discard changes?" for the key typed into MaxMessages.
    EXPECT_EQ(m_boxes->texts(), QStringList{"Discard changes?"});
}

// A page is made when its tab is first clicked. What the administrator
// types into it at once, before any other event is handled (keys typed
// ahead of the click's handling), stays, and Apply sends it.
TEST_F(EditorAgainstSimulator, TextTypedIntoAPageAtOnceStaysAndApplySendsIt)
{
    openSheet(2004);
    m_sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet.get()));
    ChoicePage &page = m_sheet->choicePage();
    // The page has not been made yet.
    ASSERT_FALSE(page.HasWindow());
    auto *tabs = m_sheet->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);

    // Clicking the tab makes the page and shows it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TestSheet::ChoicePageIndex).center());
    ASSERT_EQ(m_sheet->GetActiveIndex(), TestSheet::ChoicePageIndex);
    auto *field = page.GetDlgItem<QLineEdit>(ChoicePage::IDC_MAX_MESSAGES);
    // The keys go in before anything else is handled, then select-all and "77" replace the field.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "77");
    // Settle lets the page's load of the box arrive. The field must still hold "77" afterwards.
    settle();
    EXPECT_EQ(field->text(), "77");
    EXPECT_EQ(page.GetMailboxNumber(), 2004);

    press(ID_APPLY_NOW);
    ASSERT_TRUE(waitUntil([&] { return !received("UpdateUA").isEmpty(); }));
    // Apply sends the typed value with stamp 1.
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 2004 1 MaxMessages {77} "});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(EditorAgainstSimulator, BoxThatCannotBeLoadedSaysSoAndTheBoxShownStaysUsable)
{
    openSheet(2004);
    // Every GetUA is now refused with "box locked".
    m_simulator->failCommand("GetUA", "box locked");
    m_boxes->answer(IDOK);
    CMailboxListCtrl *list = m_sheet->ListCtrl();
    clickRow(*list, "2007");
    // The click starts a load that the server refuses.
    ASSERT_TRUE(m_sheet->IsLoading());
    ASSERT_TRUE(waitUntil([&] { return !m_sheet->IsLoading(); }));
    ASSERT_EQ(m_boxes->texts().size(), 1);
    // The box gives the fixed prefix and the server's reason, without the "!ERROR" marker.
    EXPECT_TRUE(m_boxes->texts().first().startsWith("Could not retrieve the selected mailbox: "));
    EXPECT_TRUE(m_boxes->texts().first().contains("box locked"));
    EXPECT_FALSE(m_boxes->texts().first().contains("!ERROR"));
    EXPECT_EQ(m_sheet->ShownNumber(), 2004);
    // The list's selection goes back to 2004, the box still shown, and its buttons are usable.
    EXPECT_EQ(list->GetSelectedItem(), list->FindItemByText("2004")) << "the list shows the box shown";
    expectEditingButtons(*m_sheet, true);
}

} // namespace
