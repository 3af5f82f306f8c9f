// The System Parameters document against the simulator: the descriptions it
// parses, the fetch, and the two guarded batches of its write-back, counted
// in the simulator's log.
#include "admin/config/params/configsystemparamdoc.h"
#include "admin/config/params/sysparammeta.h"
#include "admin/testsupport/configtestbase.h"

#include <memory>

namespace {

// Each test starts with a session linked to the simulator; a document exists only after open(),
// and every write-back it makes is read back from the simulator's command log.
class SysParamDocTest : public ConfigTestBase {
protected:
    // The base's setup runs first, so each test begins with a connected m_session for open() and
    // serverValue() to use.
    void SetUp() override
    {
        ConfigTestBase::SetUp();
        connectSession();
    }
    // The document is destroyed before the base tears down, so it never outlives the session it
    // was opened on.
    void TearDown() override
    {
        m_document.reset();
        ConfigTestBase::TearDown();
    }
    // Replaces any earlier document with a fresh one. It returns OnNewDocument's verdict, so false
    // means the fetch failed and the document holds nothing the tests may save.
    bool open()
    {
        m_document = std::make_unique<CConfigSystemParamDoc>();
        return m_document->OnNewDocument(*m_session, credentials());
    }
    // What the server holds now, read on a new link.
    QString serverValue(const QString &name)
    {
        reconnect();
        // A Tcl "set" with only a name returns that variable's value. The tests compare this reply
        // text byte for byte with what the document wrote.
        return m_session->Execute(QStringLiteral("set %1").arg(name)).ServerText();
    }
    // The match is on a substring of each logged command. A batch holding several ConfigSetString
    // lines therefore counts once, which is why the tests count batches with it and not lines.
    QStringList sent(const QString &word)
    {
        QStringList texts;
        for (const QString &text : m_server->commandTexts())
            if (text.contains(word))
                texts.append(text);
        return texts;
    }

    // Null until open() runs, and reset by TearDown and by tests that open more than once.
    std::unique_ptr<CConfigSystemParamDoc> m_document;
};

// One description as the server writes it, with what parsing it must give. minimum and maximum are
// checked only for an int with a range, and choices are checked for every case.
struct MetaCase {
    const char *description;
    int type;
    bool hasRange;
    int minimum;
    int maximum;
    QStringList choices;
};

TEST(SysParamMetaTest, ParsesTypeAndRangeAsTheServerWritesThem)
{
    // These cases pin several rules. Keywords match in any case, and a range must be a braced
    // pair, so "range 5" gives none. An unknown or missing type reads as text. A picklist without
    // choices is text. The first "type" wins. An unbalanced description falls back to text. For
    // "{9 1}" the minimum is 1 and the maximum 9, so the bounds follow their values, not their
    // order.
    const MetaCase cases[] = {
        {"view 1 type int range {9 1}", CSysParamMeta::TypeInt, true, 1, 9, {}},
        {"view 1 TYPE INT Range {1000 120000}", CSysParamMeta::TypeInt, true, 1000, 120000, {}},
        {"view 1 type int range 5", CSysParamMeta::TypeInt, false, 0, 0, {}},
        {"view 1 type bool", CSysParamMeta::TypeBool, false, 0, 0, {}},
        {"view 1 type list", CSysParamMeta::TypeList, false, 0, 0, {}},
        {"view 1 type directory", CSysParamMeta::TypeText, false, 0, 0, {}},
        {"view 1", CSysParamMeta::TypeText, false, 0, 0, {}},
        {"view 1 type picklist", CSysParamMeta::TypeText, false, 0, 0, {}},
        {"view 1 type picklist range {}", CSysParamMeta::TypeText, false, 0, 0, {}},
        {"type PickList range {English {Old French}} type int",
         CSysParamMeta::TypePicklist,
         true,
         0,
         0,
         {"English", "Old French"}},
        {"view 1 type {unbalanced", CSysParamMeta::TypeText, false, 0, 0, {}},
    };
    for (const MetaCase &c : cases) {
        SCOPED_TRACE(c.description);
        const CSysParamMeta meta{QString::fromUtf8(c.description)};
        // Starts at -1 so that a bound GetRange left unwritten shows as a mismatch, not as a lucky
        // zero.
        int maximum = -1;
        int minimum = -1;
        EXPECT_EQ(meta.GetType(), c.type);
        // GetRange takes the maximum before the minimum. Its result says whether a range was
        // parsed, which holds for the picklist of choices too.
        EXPECT_EQ(meta.GetRange(maximum, minimum), c.hasRange);
        if (c.type == CSysParamMeta::TypeInt && c.hasRange) {
            EXPECT_EQ(minimum, c.minimum);
            EXPECT_EQ(maximum, c.maximum);
        }
        // Only a picklist exposes its range as an object, so any other type must return null here.
        EXPECT_EQ(meta.AsRange() != nullptr, c.type == CSysParamMeta::TypePicklist);
        EXPECT_EQ(meta.Choices(), c.choices);
    }
}

TEST_F(SysParamDocTest, FetchesTheParametersAndTheDescriptionsThatAreShown)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(m_document->GetTitle(), QStringLiteral("System Parameters"));
    // Demo values: a plain number and a list of pairs, both kept as the server's text.
    EXPECT_EQ(m_document->Values().value("sys_tmo_menu"), QStringLiteral("5000"));
    EXPECT_EQ(m_document->Values().value("sys_prompt_files"),
              QStringLiteral("{english.pmt 0} {french.pmt 1}"));
    // A parameter is fetched even when no description of it is shown, so ParamNames covers more
    // than Description does.
    EXPECT_TRUE(m_document->ParamNames().contains("sys_internal_counter"));
    ASSERT_NE(m_document->Description("sys_default_language"), nullptr);
    EXPECT_EQ(m_document->Description("sys_default_language")->GetType(), CSysParamMeta::TypePicklist);
    // Bit 0 of "view" clear: fetched without its description.
    EXPECT_EQ(m_document->Description("sys_internal_counter"), nullptr);
    EXPECT_EQ(m_document->Description("sys_maximum_box_length"), nullptr);
    // After the login's upload of the procedures.
    QStringList log = m_server->commandTexts();
    // Drops the login's own commands, so that the three that remain are the fetch itself.
    while (!log.isEmpty() && !log[0].startsWith("LoadMetaInfo"))
        log.removeFirst();
    // The upload, then the descriptions (meta_*), then the values (sys_*). Descriptions come
    // before values.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[1].startsWith("set _my_varlist [info vars meta_*]\r\n"));
    EXPECT_TRUE(log[2].startsWith("set _my_varlist [info vars sys_*]\r\n"));
}

TEST_F(SysParamDocTest, AReplyThatCannotBeReadIsAFailedFetchNeverAnEmptyCopy)
{
    // Three ways a reply cannot be read: an unbalanced brace, an odd element count (a name without
    // a value), and the server's error reply.
    for (const QString &reply : {QStringLiteral("set {unbalanced"), QStringLiteral("set sys_a 1 sys_b"),
                                 QStringLiteral("set !ERROR no such thing")}) {
        SCOPED_TRACE(reply.toStdString());
        m_server->answerCommand("set", reply);
        // Queued before open(), because the box is shown while the fetch runs.
        m_boxes->answer(IDOK);
        EXPECT_FALSE(open());
        m_server->clearAnswer("set");
        m_document.reset();
        // A failed fetch must hold no copy whose save could remove every parameter: destroying it
        // sends no removal.
        EXPECT_TRUE(sent("ConfigRemoveVar").isEmpty());
    }
    // One box for each failed fetch.
    EXPECT_EQ(m_boxes->texts().size(), 3);
}

// A reply of megabytes is quoted in part, with its length: laid out whole it
// froze the interface for seconds and pushed OK off the screen.
TEST_F(SysParamDocTest, AHugeReplyThatCannotBeReadIsQuotedInPartWithItsLength)
{
    QStringList elements;
    for (int i = 0; i < 100000; ++i)
        elements << QStringLiteral("sys_%1").arg(i);
    // A 2 MiB word is used once as an error reason and, beside it, as an unterminated brace list
    // of 100 000 names.
    const QString word(2 * 1024 * 1024, QLatin1Char('w'));
    for (const QString &reply :
         {QStringLiteral("set !ERROR ") + word, QStringLiteral("set {") + elements.join(QLatin1Char(' '))}) {
        m_server->answerCommand("set", reply);
        m_boxes->answer(IDOK);
        EXPECT_FALSE(open());
        m_server->clearAnswer("set");
        m_document.reset();
        const QString text = m_boxes->texts().last();
        // A refusal is quoted by its reason, without the reply's error mark;
        // a reply that is no list is said to be one.
        const bool refused = reply.startsWith(QStringLiteral("set !ERROR "));
        // mid(4) drops the leading "set ", so "set {sys_0 sys_1 ..." is quoted from its brace on.
        const QString quoted = refused ? word : reply.mid(4);
        const QString why = refused ? QString() : QStringLiteral(" the server's reply cannot be read as a list:");
        // The quote is the first 100 characters, placed after the heading and, for a list, the
        // reason.
        EXPECT_TRUE(text.startsWith(QStringLiteral("The descriptions of the system parameters could not be read:") +
                                    why + u'\n' + quoted.left(100)))
            << text.left(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("… (%1 characters)").arg(quoted.size())));
        EXPECT_FALSE(text.contains(QStringLiteral("!ERROR")));
        // The whole message stays under 400 characters, however large the reply.
        EXPECT_LE(text.size(), 400);
    }
}

TEST_F(SysParamDocTest, ValuesArriveByteIdenticalWhateverTheyHold)
{
    // Each value holds a Tcl special character or sequence (substitution, brackets, a lone brace,
    // a blank, a backslash, quotes, a tab) or is empty. Written under new names, each must read
    // back unchanged.
    const QStringList values = {QStringLiteral("$x"),
                                QStringLiteral("[clock seconds]"),
                                QStringLiteral("a;b"),
                                QStringLiteral("}"),
                                QStringLiteral("{"),
                                QStringLiteral("a b"),
                                QStringLiteral("x\\"),
                                QStringLiteral("\"quoted\""),
                                QStringLiteral("{a} [exec ls]"),
                                QStringLiteral("tab\there"),
                                QStringLiteral("")};
    ASSERT_TRUE(open());
    for (int i = 0; i < values.size(); ++i)
        m_document->Values().insert(QStringLiteral("sys_injected_%1").arg(i), values[i]);
    // No SetModifiedFlag call here: the write-back goes by the inserted values.
    ASSERT_TRUE(m_document->OnSaveDocument());
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(serverValue(QStringLiteral("sys_injected_%1").arg(i)), values[i]);
    }
}

TEST_F(SysParamDocTest, PlainValuesGoBareAndValuesWithBlanksOrSemicolonsBetweenBraces)
{
    ASSERT_TRUE(open());
    // Cleared so the log holds only the save's own commands.
    m_server->clearLog();
    m_document->Values().insert("sys_tmo_menu", "6000");
    m_document->Values().insert("sys_application_path", "C:/Program Files/apps");
    m_document->Values().insert("sys_maximum_box_length", "");
    m_document->Values().insert("sys_new", "a;b");
    ASSERT_TRUE(m_document->OnSaveDocument());
    const QStringList batches = sent("ConfigSetString");
    // Every set line of one save goes in a single batch.
    ASSERT_EQ(batches.size(), 1);
    const QString &batch = batches[0];
    // A plain value goes bare, a value with a blank or a semicolon goes between braces, and an
    // empty value goes as "". Each line ends with the same trailing 1.
    EXPECT_TRUE(batch.contains("{ConfigSetString sys_tmo_menu 6000 1}"));
    EXPECT_TRUE(batch.contains("{ConfigSetString sys_application_path {C:/Program Files/apps} 1}"));
    EXPECT_TRUE(batch.contains("{ConfigSetString sys_maximum_box_length \"\" 1}"));
    EXPECT_TRUE(batch.contains("{ConfigSetString sys_new {a;b} 1}"));
    // A save the server took in full clears the modified flag.
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(SysParamDocTest, RemovalsGoFirstInABatchOfTheirOwnAndARefusedLineIsNamed)
{
    ASSERT_TRUE(open());
    // The simulator refuses these two variables, one removal and one set, so each batch has one
    // refused line and one accepted line.
    m_server->refuseVariable("sys_holiday_prompts", "read-only here");
    m_server->refuseVariable("sys_tmo_menu", "read-only here");
    m_server->clearLog();
    m_document->Values().remove("sys_holiday_prompts");
    m_document->Values().remove("sys_maximum_box_length");
    m_document->Values().insert("sys_tmo_menu", "6000");
    m_document->Values().insert("sys_multiple_language", "1");
    m_document->SetModifiedFlag();
    // Two boxes: one naming the refused removal, one naming the refused set.
    m_boxes->answer({IDOK, IDOK});
    EXPECT_FALSE(m_document->OnSaveDocument());
    const QStringList log = m_server->commandTexts();
    // Two batches, removals first, and the first holds no set line.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("ConfigRemoveVar sys_holiday_prompts 1"));
    EXPECT_TRUE(log[0].contains("ConfigRemoveVar sys_maximum_box_length 1"));
    EXPECT_FALSE(log[0].contains("ConfigSetString"));
    EXPECT_TRUE(log[1].contains("ConfigSetString sys_tmo_menu 6000 1"));
    EXPECT_TRUE(log[1].contains("ConfigSetString sys_multiple_language 1 1"));
    const QString shown = m_boxes->texts().join("\n");
    EXPECT_TRUE(shown.contains("did not remove these system parameters:\nsys_holiday_prompts"));
    EXPECT_TRUE(shown.contains("did not set these system parameters:\nsys_tmo_menu"));
    // A line the server took is never named as refused.
    EXPECT_FALSE(shown.contains("sys_maximum_box_length"));
    // Refused lines leave the document modified, so a later save still owes them.
    EXPECT_TRUE(m_document->IsModified());

    // The lines the server took are not sent again; the refused ones are.
    m_server->acceptVariable("sys_holiday_prompts");
    m_server->acceptVariable("sys_tmo_menu");
    m_server->clearLog();
    EXPECT_TRUE(m_document->OnSaveDocument());
    const QStringList again = m_server->commandTexts();
    ASSERT_EQ(again.size(), 2);
    // One removal and one set are sent again: only the two refused lines.
    EXPECT_EQ(again[0].count("ConfigRemoveVar"), 1);
    EXPECT_TRUE(again[0].contains("ConfigRemoveVar sys_holiday_prompts 1"));
    EXPECT_EQ(again[1].count("ConfigSetString"), 1);
    EXPECT_TRUE(again[1].contains("ConfigSetString sys_tmo_menu 6000 1"));
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(SysParamDocTest, ARefusedRemoveBatchKeepsTheSetBatchBack)
{
    ASSERT_TRUE(open());
    // Every "set" command is refused, so the removal batch fails as a whole.
    m_server->failCommand("set", "the batch was refused");
    m_document->Values().remove("sys_maximum_box_length");
    m_document->Values().insert("sys_tmo_menu", "6000");
    m_server->clearLog();
    m_boxes->answer(IDOK);
    // The failed removal batch stops the save before the set batch, which is never sent.
    EXPECT_FALSE(m_document->SaveToServer());
    m_server->clearFailure("set");
    EXPECT_EQ(sent("ConfigRemoveVar").size(), 1);
    EXPECT_TRUE(sent("ConfigSetString").isEmpty());
    EXPECT_TRUE(m_boxes->texts().join("\n").contains("the batch was refused"));
}

// Only the server's error reply refuses a batch: an answer that cannot be
// read as the names the batch sent says nothing of what was stored, so the
// window says so, keeps the values as changed and writes them again.
TEST_F(SysParamDocTest, AnAnswerThatCannotBeReadLeavesTheSaveNotKnownToBeStored)
{
    // The closing sentence every unreadable answer must end with. It names the parameter whose
    // storage is unknown.
    const QString unknown = "\nIt is not known whether these system parameters were stored: sys_tmo_menu. They "
                            "are read again from the server; your values stay, and a save sends what it lacks.";
    const QString unreadable = "The save could not be confirmed: the server's reply cannot be read as a list:\n";
    struct Case {
        const char *what;
        QString reply;
        QString quoted;
    };
    // Quoted only as "xxx" below, because the message starts with just the first part of this
    // word.
    const QString hugeWord(2 * 1024 * 1024, u'x');
    // Each reply is readable as text but not as the batch's names: broken braces, a name never
    // sent, and one word of 2 MiB.
    const Case cases[] = {
        {"garbage", "set sys_tmo_menu {6000", "sys_tmo_menu {6000"},
        {"a name the batch did not send", "set sys_bogus", "sys_bogus"},
        {"a 2 MB word", "set " + hugeWord, "xxx"},
    };
    ASSERT_TRUE(open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_document->Values().insert("sys_tmo_menu", "6000");
        m_document->SetModifiedFlag();
        m_server->answerCommand("set", c.reply);
        m_server->clearLog();
        // Counted before the save, so exactly one new box is expected.
        const qsizetype shown = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        EXPECT_FALSE(m_document->OnSaveDocument());
        m_server->clearAnswer("set");
        // Not known to be stored, so the value stays changed and owed.
        EXPECT_TRUE(m_document->IsModified());
        ASSERT_EQ(m_boxes->texts().size(), shown + 1);
        const QString told = m_boxes->texts().last();
        EXPECT_TRUE(told.startsWith(unreadable + c.quoted)) << told.left(300).toStdString();
        EXPECT_TRUE(told.endsWith(unknown)) << told.right(300).toStdString();
        EXPECT_FALSE(told.contains("did not set"));
        // The batch, then the parameters read again.
        EXPECT_EQ(m_server->commandTexts().size(), 2);
    }
    m_server->clearLog();
    // With the answers cleared, the next save sends the owed set once, and the server then holds
    // 6000.
    EXPECT_TRUE(m_document->OnSaveDocument());
    EXPECT_EQ(sent("ConfigSetString").size(), 1);
    EXPECT_EQ(serverValue("sys_tmo_menu"), QStringLiteral("6000"));
}

// The reference is reset to what each save stored. Going back to 1 after 2 is therefore a change:
// three batches, not two.
TEST_F(SysParamDocTest, TheReferenceFollowsEverySaveSoOneTwoOneEndsAtOne)
{
    ASSERT_TRUE(open());
    m_document->Values().insert("sys_tmo_menu", "1");
    ASSERT_TRUE(m_document->OnSaveDocument());
    m_document->Values().insert("sys_tmo_menu", "2");
    ASSERT_TRUE(m_document->OnSaveDocument());
    m_document->Values().insert("sys_tmo_menu", "1");
    ASSERT_TRUE(m_document->OnSaveDocument());
    EXPECT_EQ(sent("ConfigSetString").size(), 3);
    EXPECT_EQ(serverValue("sys_tmo_menu"), QStringLiteral("1"));
}

TEST_F(SysParamDocTest, AParameterDeletedAndAddedAgainUnchangedSendsNothing)
{
    ASSERT_TRUE(open());
    // Removing and inserting the same value leaves the document equal to its reference, so the
    // save sends nothing at all.
    m_document->Values().remove("sys_tmo_menu");
    m_document->Values().insert("sys_tmo_menu", "5000");
    m_server->clearLog();
    EXPECT_TRUE(m_document->SaveToServer());
    EXPECT_TRUE(m_server->commandTexts().isEmpty());
    // Changed on the way back, it is sent as one set, never as a removal and a new set.
    m_document->Values().remove("sys_tmo_menu");
    m_document->Values().insert("sys_tmo_menu", "7000");
    EXPECT_TRUE(m_document->SaveToServer());
    EXPECT_EQ(sent("ConfigSetString").size(), 1);
    EXPECT_TRUE(sent("ConfigRemoveVar").isEmpty());
}

TEST_F(SysParamDocTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    ASSERT_TRUE(open());
    // Unchanged, it asks nothing and lets the window close.
    EXPECT_TRUE(m_document->SaveModified());
    m_document->Values().insert("sys_tmo_menu", "6000");
    m_document->SetModifiedFlag();
    // One answer for each of the next three SaveModified calls: Cancel keeps the window (false),
    // No closes it unsaved, Yes saves and closes.
    m_boxes->answer({IDCANCEL, IDNO, IDYES});
    EXPECT_FALSE(m_document->SaveModified());
    EXPECT_TRUE(m_document->SaveModified());
    EXPECT_TRUE(sent("ConfigSetString").isEmpty());
    EXPECT_TRUE(m_document->SaveModified());
    EXPECT_EQ(sent("ConfigSetString").size(), 1);
    // The first box of the three is the save question.
    EXPECT_EQ(m_boxes->texts().first(), QStringLiteral("Save changes to Zavov Avoz Ovedez?"));
}

} // namespace
