// The login batch's answer as the application reads it, and what the rights
// word then allows: menus, the first window, the wizard offer and the
// allowed user agents.
#include "admin/app/adminapp.h"
#include "admin/tcl/tclword.h"

#include <gtest/gtest.h>

namespace {

// The batch's answer: each result as one element of a Tcl list.
QString Reply(const QStringList &results)
{
    // Each result becomes one Tcl list element, so a result holding spaces or braces, such as "22
    // 23" or "{Loop Start}", reaches the reader as one step and not as several.
    QStringList words;
    for (const QString &result : results)
        words.append(TclWord(result));
    return words.join(u' ');
}

// Builds a well-formed eighteen-step answer: step 0 is GetRemoteUser, steps 1 to 7 the GetUA
// roots, then eight text steps (10 the notification events, 11 the notification apps, 14 the T1
// protocols, 15 the user apps), and 16 and 17 the VPIM roots. Tests spoil or replace single steps
// by these indexes.
QStringList FullResults(const QString &rights, const QString &ranges = QString())
{
    QString user = QStringLiteral("GetRemoteUser joe ") + rights;
    // With a null ranges the user step ends after the rights word; with ranges "100" it reads
    // "GetRemoteUser joe <rights> 100 {}".
    if (!ranges.isNull())
        user += u' ' + TclWord(ranges) + QStringLiteral(" {}");
    QStringList results{user};
    for (const char *root : {"IVR", "MB", "DL", "AMIS_GATEWAY", "AMIS_PROXY", "DS_VOICE", "DS_FAX"})
        results.append(QStringLiteral("GetUA {1 -1 1 -1 0} {COS} COS ") + QLatin1String(root));
    results << QStringLiteral("22") << QStringLiteral("58") << QStringLiteral("22 23")
            << QStringLiteral("Pager Phone") << QStringLiteral("Email") << QStringLiteral("22")
            << QStringLiteral("{Loop Start}") << QStringLiteral("Voicemail");
    results.append(QStringLiteral("GetUA {1 -1 1 -1 0} {COS} COS VPIM_GATEWAY"));
    results.append(QStringLiteral("GetUA {1 -1 1 -1 0} {COS} COS VPIM_PROXY"));
    return results;
}

// One row of the rights table: rightsText is what the server sends, rights the 32-bit word the
// application must hold, menu the expected MainMenuId, and the two flags the expected user-agent
// and wizard answers.
struct RightsCase {
    const char *name;
    const char *rightsText;
    uint32_t rights;
    int menu;
    bool allowsAll;
    bool mayRunWizard;
};

// Lets a failing case print as its name rather than as the struct's bytes.
void PrintTo(const RightsCase &c, std::ostream *out)
{
    *out << c.name;
}

class RightsWord : public testing::TestWithParam<RightsCase> {};

// Only user agent 100 is listed, so 100 must pass for every rights word, while 555 passes only
// when the word allows all user agents.
TEST_P(RightsWord, ChoosesMenuFirstWindowAndWizard)
{
    const RightsCase &c = GetParam();
    CAdminApp app;
    ASSERT_TRUE(
        app.ReadLoginBatchReply(Reply(FullResults(QString::fromUtf8(c.rightsText), QStringLiteral("100")))));
    EXPECT_EQ(app.Rights(), c.rights);
    EXPECT_EQ(app.MainMenuId(), c.menu);
    EXPECT_EQ(app.AllowsAllUserAgents(), c.allowsAll);
    EXPECT_EQ(app.IsUserAgentAllowed(555), c.allowsAll);
    EXPECT_TRUE(app.IsUserAgentAllowed(100));
    EXPECT_EQ(app.MayRunConfigurationWizard(), c.mayRunWizard);
}

// 2164260863 is 0x80FFFFFF, and -2130706433 is the same 32 bits written signed (-2130706433 + 2^32
// = 2164260863), so both rows expect menu 120. 0x40000000 and 0x20000000 give menu 236 and allow
// all; 0x10000000 and zero give 216 and allow only the list. Of the two 0x20000000 rows only the
// one with bit 0 set may run the wizard, while 0x10000001 may not despite that bit.
INSTANTIATE_TEST_SUITE_P(
    Table, RightsWord,
    testing::Values(RightsCase{"TopLevelAboveSignedRange", "2164260863", 0x80FFFFFFu, 120, true, true},
                    RightsCase{"TopLevelWrittenNegative", "-2130706433", 0x80FFFFFFu, 120, true, true},
                    RightsCase{"Level40", "1073741824", 0x40000000u, 236, true, true},
                    RightsCase{"Level20Exactly", "536870912", 0x20000000u, 236, true, false},
                    RightsCase{"Level20WithConfiguration", "536870913", 0x20000001u, 236, true, true},
                    RightsCase{"Level10WithConfiguration", "268435457", 0x10000001u, 216, false, false},
                    RightsCase{"Level10Reports", "268435504", 0x10000030u, 216, false, false},
                    RightsCase{"NoRights", "0", 0u, 216, false, false}),
    [](const testing::TestParamInfo<RightsCase> &info) { return std::string(info.param.name); });

TEST(LoginBatchReply, ReadsRootsListsAndTexts)
{
    CAdminApp app;
    ASSERT_TRUE(
        app.ReadLoginBatchReply(Reply(FullResults(QStringLiteral("1073741824"), QStringLiteral("All")))));
    EXPECT_EQ(app.RootText(CAdminApp::RootIvr), QStringLiteral("IVR"));
    EXPECT_EQ(app.RootText(CAdminApp::RootDirectSendFax), QStringLiteral("DS_FAX"));
    EXPECT_EQ(app.RootText(CAdminApp::RootVpimGateway), QStringLiteral("VPIM_GATEWAY"));
    EXPECT_EQ(app.MsgCopyNormal(), QStringLiteral("22"));
    EXPECT_EQ(app.AimNormal(), QStringLiteral("22"));
    EXPECT_EQ(app.EventVariable(QStringLiteral("EmrId_MsgCopy_Urgent")), QStringLiteral("58"));
    EXPECT_EQ(app.EventVariable(QStringLiteral("EmrId_AIM_Normal")), QStringLiteral("22"));
    EXPECT_TRUE(app.EventVariable(QStringLiteral("EmrId_Unknown")).isEmpty());
    EXPECT_EQ(app.NotificationApps(), (QStringList{QStringLiteral("Pager"), QStringLiteral("Phone")}));
    EXPECT_EQ(app.T1Protocols(), QStringList{QStringLiteral("Loop Start")});
}

TEST(LoginBatchReply, AGetRemoteUserOfTwoElementsAllowsNoUserAgent)
{
    CAdminApp app;
    // No ranges follow the rights, so even user agent 100 is refused and the allowed text stays
    // empty.
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(FullResults(QStringLiteral("268435456")))));
    EXPECT_FALSE(app.IsUserAgentAllowed(100));
    EXPECT_TRUE(app.AllowedUserAgentsText().isEmpty());
}

// A second, three-step answer changes only what its steps carry: the rights and the mailbox root
// take new values, and every later step keeps the first answer's value.
TEST(LoginBatchReply, AShortAnswerKeepsTheStepsPresent)
{
    CAdminApp app;
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(FullResults(QStringLiteral("1073741824")))));
    QStringList results = FullResults(QStringLiteral("2164260863"));
    results[2] = QStringLiteral("GetUA {1 -1 1 -1 0} {COS} COS MB2");
    // Keeps the user, IVR and mailbox steps only.
    results = results.mid(0, 3);
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(results)));
    EXPECT_EQ(app.Rights(), 0x80FFFFFFu);
    EXPECT_EQ(app.RootText(CAdminApp::RootMailbox), QStringLiteral("MB2"));
    EXPECT_EQ(app.UserApps(), QStringList{QStringLiteral("Voicemail")}); // from the first answer
}

TEST(LoginBatchReply, NamesNotificationEventsByCodeOrFromTheirOwnName)
{
    CAdminApp app;
    QStringList results = FullResults(QStringLiteral("1073741824"));
    // Element by element: a known bare code (22) takes its stock name, a code with a name keeps
    // that name, an unknown bare code becomes "Event_<code>", and three words or a non-number each
    // give a default-constructed event.
    results[10] = QStringLiteral("{22} {99 Other} {150} {1 2 3} {abc}");
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(results)));
    EXPECT_EQ(app.NotificationEvents(), (QList<CNotificationEvent>{{22, QStringLiteral("Normal Message")},
                                                                   {99, QStringLiteral("Other")},
                                                                   {150, QStringLiteral("Event_150")},
                                                                   {},
                                                                   {}}));
}

TEST(LoginBatchReply, SortsTheApplicationListsWithEmptyNamesLast)
{
    CAdminApp app;
    QStringList results = FullResults(QStringLiteral("1073741824"));
    // Names sort by code point, so "B" comes before "a" and "b", and the empty name is put last.
    results[15] = QStringLiteral("b {} a B");
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(results)));
    EXPECT_EQ(app.UserApps(),
              (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"), QString()}));
}

TEST(LoginBatchReply, RefusesAnswersThatAreMissingOrErrors)
{
    struct Case {
        int step;
        const char *result;
    };
    // Each case spoils one step of an otherwise full answer: an error or a foreign command in the
    // user step, a rights word that is no number, a GetUA error at step 1, a stray text at DS_FAX
    // (step 7), or a Tcl error in place of the user apps. Any one of them refuses the whole reply.
    for (const Case &c :
         {Case{0, "GetRemoteUser !ERROR {no administrator account}"}, Case{0, "something else"},
          Case{0, "GetRemoteUser joe lots"}, Case{1, "GetUA !ERROR {no such box}"}, Case{7, "Nothing"},
          Case{15, "can't read \"User_Apps\": no such variable"}}) {
        CAdminApp app;
        QStringList results = FullResults(QStringLiteral("1073741824"));
        results[c.step] = QString::fromUtf8(c.result);
        EXPECT_FALSE(app.ReadLoginBatchReply(Reply(results))) << c.step << " " << c.result;
    }
    CAdminApp app;
    // A reply that is itself a batch error is refused too.
    EXPECT_FALSE(app.ReadLoginBatchReply(QStringLiteral("!ERROR {batch}")));
}

TEST(LoginBatchReply, AReplyThatIsNoListOrIsEmptyIsRefused)
{
    // Empty and blank text, unbalanced braces and an unclosed quote are each rejected.
    for (const char *reply : {"", " \r\n", "{abc", "a {b", "\"open"}) {
        CAdminApp app;
        EXPECT_FALSE(app.ReadLoginBatchReply(QString::fromUtf8(reply))) << '"' << reply << '"';
    }
}

TEST(LoginBatchReply, AMissingVpimRootOnlyLeavesThatRootEmpty)
{
    CAdminApp app;
    QStringList results = FullResults(QStringLiteral("1073741824"));
    // Unlike the other GetUA steps, an error at VPIM_GATEWAY does not refuse the answer.
    results[16] = QStringLiteral("GetUA !ERROR {no such box}");
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(results)));
    EXPECT_TRUE(app.RootText(CAdminApp::RootVpimGateway).isEmpty());
    EXPECT_EQ(app.RootText(CAdminApp::RootVpimProxy), QStringLiteral("VPIM_PROXY"));
}

TEST(AllowedUserAgents, AWideRangeCostsNothingAndChecksAList)
{
    CAdminApp app;
    ASSERT_TRUE(app.ReadLoginBatchReply(
        Reply(FullResults(QStringLiteral("268435456"), QStringLiteral("1-2000000000 7")))));
    // 7 lies inside 1-2000000000, so the text shows only the range, followed by a space.
    EXPECT_EQ(app.AllowedUserAgentsText(), QStringLiteral("1-2000000000 "));
    EXPECT_TRUE(app.IsUserAgentAllowed(2000000000));
    EXPECT_FALSE(app.IsUserAgentAllowed(2000000001));
    EXPECT_FALSE(app.IsUserAgentAllowed(-1));

    CRangeList out;
    // "5 10-20" is 1 + 11 = 12 numbers, all inside the allowed range.
    EXPECT_TRUE(app.CheckUserAgentList(QStringLiteral("5 10-20"), out));
    EXPECT_EQ(out.Count(), 12u);
    out.Clear();
    // 0 is outside the allowed range, so the check fails, yet out still receives the allowed part,
    // 1 to 3.
    EXPECT_FALSE(app.CheckUserAgentList(QStringLiteral("0-3"), out));
    EXPECT_EQ(out.Intervals(), (QList<CRangeList::Interval>{{1, 3}}));
    out.Clear();
    // A list that does not parse fails with nothing placed in out.
    EXPECT_FALSE(app.CheckUserAgentList(QStringLiteral("12a"), out));
    EXPECT_TRUE(out.IsEmpty());

    CRangeList copy;
    app.GetAllowedUserAgents(copy);
    // The copy counts 2000000000 numbers, all from the single wide range.
    EXPECT_EQ(copy.Count(), 2000000000u);
}

TEST(AllowedUserAgents, AnUnrestrictedAdministratorMayTouchAnyListedNumber)
{
    CAdminApp app;
    ASSERT_TRUE(app.ReadLoginBatchReply(Reply(FullResults(QStringLiteral("536870912")))));
    CRangeList out;
    // Rights 0x20000000 allow every user agent, so the whole list passes: 1-3 and 99 count 4.
    EXPECT_TRUE(app.CheckUserAgentList(QStringLiteral("1-3 99"), out));
    EXPECT_EQ(out.Count(), 4u);
}

} // namespace
