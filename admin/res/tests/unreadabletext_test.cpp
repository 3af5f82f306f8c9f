// The one sentence of what cannot be read: what it names, how it quotes,
// and where it sends the administrator to correct the value, by a way the
// account's menus have.
#include "admin/res/unreadabletext.h"

#include <gtest/gtest.h>

namespace {

const QString kKept = QStringLiteral("It is kept as the server holds it. ");

QString sentenceOf(const char *name)
{
    return UnreadableListMessage(QLatin1String(name), QStringLiteral("{broken"));
}

TEST(UnreadableText, SendsTheAdministratorToAWayTheAccountHas)
{
    struct Case {
        bool tclSession;
        bool systemParameters;
        const char *name;
        QString correction;
    } const cases[] = {
        {true, true, "holidays", "Correct it in a TCL Session (Tools menu)."},
        {true, true, "sys_prompt_files", "Correct it in System Parameters."},
        {true, false, "sys_prompt_files", "Correct it in a TCL Session (Tools menu)."},
        {false, true, "sys_prompt_files", "Correct it in System Parameters."},
        {false, true, "holidays", "The menus of your account offer no way to correct it: ask an administrator "
                                  "whose Tools menu has TCL Session to correct it there."},
        {false, false, "sys_prompt_files", "The menus of your account offer no way to correct it: ask an "
                                           "administrator whose Tools menu has TCL Session to correct it there."},
    };
    for (const Case &c : cases) {
        SetCorrectionWays(c.tclSession, c.systemParameters);
        EXPECT_EQ(sentenceOf(c.name),
                  QStringLiteral("The value of %1 is not a Tcl list, so its elements cannot be shown or changed "
                                 "here:\n{broken\n")
                          .arg(QLatin1String(c.name)) +
                      kKept + c.correction)
            << c.name << ' ' << c.tclSession << c.systemParameters;
    }
    // A place the window names itself stands whatever the account.
    SetCorrectionWays(false, false);
    EXPECT_TRUE(UnreadableListMessage(QStringLiteral("Alias"), QStringLiteral("{x"), QStringLiteral("the Property Editor"))
                    .endsWith(kKept + QStringLiteral("Correct it in the Property Editor.")));
}

TEST(UnreadableText, NamesThePartOfAReplyAndHowManyMoreCannotBeRead)
{
    const CUnreadable record(QStringLiteral("Port 2 p_cnt_in x"), QStringLiteral("holds p_cnt_in {x}, which is not a number"),
                             QStringLiteral("entry 2"));
    EXPECT_EQ(UnreadableEntriesMessage(QStringLiteral("Some records were left out."), record, 3),
              QStringLiteral("Some records were left out: the server's reply cannot be read: entry 2 holds "
                             "p_cnt_in {x}, which is not a number:\nPort 2 p_cnt_in x\n2 more entries cannot be "
                             "read either. The others are shown."));
    EXPECT_EQ(UnreadableReplyMessage(QStringLiteral("The list could not be read"),
                                     CUnreadable(QStringLiteral("{a"), TclFault::NotAList())),
              QStringLiteral("The list could not be read: the server's reply cannot be read as a list:\n{a"));
    // A reply of megabytes is quoted bounded.
    const QString huge(3 * 1024 * 1024, QLatin1Char('x'));
    EXPECT_LT(UnreadableReplyMessage(QStringLiteral("F"), CUnreadable(huge, TclFault::NotANumber(),
                                                                       QStringLiteral("entry 1")))
                  .size(),
              20000);
}

} // namespace
