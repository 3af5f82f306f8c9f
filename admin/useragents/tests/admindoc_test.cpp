// The editor document's command filter and list, through a scripted channel:
// what reaches the server for the generic list query and for a restricted
// box, the list queries of the mailbox and class-of-service editors, and how
// the editor's own list is read from the server's reply.
#include "admin/useragents/admindoc.h"
#include "admin/useragents/cosdoc.h"
#include "admin/useragents/tests/qtprinters.h"
#include "admin/useragents/tests/scriptedchannel.h"
#include "platform/msgbox/messageboxscript.h"

#include <gtest/gtest.h>

namespace {

// An account whose check passes every box number, with its second flag false so that box access
// still goes through that check; the test that needs a refused box builds its own account.
CAdminDoc::Account anyBox()
{
    return CAdminDoc::Account{[](long) { return true; }, false};
}

// One row of the filter table: the list given to SetUAList, the command passed to Execute, and the
// only text the channel may receive. The name becomes the instance's suffix.
struct FilterCase {
    const char *name;
    QList<long> list;
    const char *command;
    const char *sent;
};

class DocumentFilter : public testing::TestWithParam<FilterCase> {};

// The scripted channel is the document's session channel, so sent() holds exactly what would reach
// the server; comparing it with a one-element list also proves that a single command went out.
TEST_P(DocumentFilter, SendsTheTranslatedCommand)
{
    const FilterCase &c = GetParam();
    ScriptedChannel channel;
    CAdminDoc document(anyBox());
    document.SetSessionChannel(&channel);
    document.SetUAList(c.list);
    document.Execute(QString::fromUtf8(c.command));
    EXPECT_EQ(channel.sent(), QStringList{QString::fromUtf8(c.sent)});
}

// Worked rows: with the list {101, 102}, "AllUA" becomes "MultipleUA {101 102 }", with a space
// after every number including the last. A restricted number outside a non-empty list becomes
// "GetUA -1", while without a list any number in range passes. A number out of range becomes
// "GetUA -1" even without a list.
const FilterCase kFilterCases[] = {
    {"AllUABecomesTheListQuery", {101, 102}, "AllUA", "MultipleUA {101 102 }"},
    {"AllUAPassesWithoutAList", {}, "AllUA", "AllUA"},
    {"RestrictedBoxOutsideTheListIsNoBox", {101, 102}, "RestrictedUA 103", "GetUA -1"},
    {"RestrictedBoxOfTheList", {101, 102}, "RestrictedUA 102", "GetUA 102"},
    {"RestrictedBoxWithoutAList", {}, "RestrictedUA 103", "GetUA 103"},
    {"RestrictedNumberOutOfRangeIsNoBox", {}, "RestrictedUA 99999999999", "GetUA -1"},
    {"OtherCommandsPassUnchanged", {101}, "GetUA 101 &Ext", "GetUA 101 &Ext"},
};

// Each instance is named after its row, so a failure reads like
// Commands/DocumentFilter.SendsTheTranslatedCommand/AllUAPassesWithoutAList.
INSTANTIATE_TEST_SUITE_P(Commands, DocumentFilter, testing::ValuesIn(kFilterCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every query ends in a newline, and the last braces hold All or the list's numbers. Without a
// list the mailbox editor has no current box (-1); with one, the first number is the current box.
TEST(AdminDoc, ListQueriesNameTheEditorsBoxesOrAll)
{
    CAdminDoc mailboxes(anyBox());
    EXPECT_EQ(mailboxes.GetParmsCommand(), "ParmsForUAType {MB} {} {All}\n");
    EXPECT_EQ(mailboxes.GetListParmsCommand(), "ParmsForUAType {MB} {} {All}\n");
    EXPECT_EQ(mailboxes.GetCurrentUANumber(), -1);
    mailboxes.SetUAList({101, 102});
    EXPECT_EQ(mailboxes.GetParmsCommand(), "ParmsForUAType {MB} {} {101 102}\n");
    EXPECT_EQ(mailboxes.GetUAListText(), "101 102");
    EXPECT_EQ(mailboxes.GetCurrentUANumber(), 101);

    // The class-of-service document differs only in its parameters query, which asks for AllCOS;
    // its list query still asks for All.
    CCOSDoc classes(anyBox());
    EXPECT_TRUE(classes.IsOwned());
    EXPECT_EQ(classes.GetParmsCommand(), "ParmsForUAType {MB} {} {AllCOS}\n");
    EXPECT_EQ(classes.GetListParmsCommand(), "ParmsForUAType {MB} {} {All}\n");
    // A class-of-service editor without a list works on the default box.
    EXPECT_EQ(classes.GetCurrentUANumber(), 997);
}

TEST(AdminDoc, OwnListKeepsAllowedBoxesBelowTheClassTopsInAscendingOrder)
{
    ScriptedChannel channel;
    // The reply mixes kept numbers with a word, two neighbouring large numbers, a value out of
    // range, a box the account refuses and a negative number. The expectation keeps 101, 2000,
    // 1073741824 and -5, and drops junk, 1073741825, 99999999999 and 4000.
    channel.queue("2000 101 junk 1073741825 1073741824 99999999999 4000 -5");
    // This account refuses only box 4000, which is why 4000 is missing from the list and is not
    // allowed.
    CAdminDoc document(CAdminDoc::Account{[](long number) { return number != 4000; }, false});
    document.SetSessionChannel(&channel);
    ASSERT_TRUE(document.LoadOwnUAList());
    EXPECT_EQ(channel.sent(), QStringList{"GetUAList4Property COS {MB} notowned NOASR"});
    // Negative numbers sort last, as the server's unsigned order has them.
    EXPECT_EQ(document.UANumbers(), (QList<long>{101, 2000, 1073741824, -5}));
    EXPECT_TRUE(document.IsUAAllowed(2000));
    EXPECT_FALSE(document.IsUAAllowed(4000));
    // A removal succeeds once and the second finds nothing. Afterwards 2000 is no longer allowed
    // although the account's check still passes it, so being allowed depends on the list as well.
    EXPECT_TRUE(document.RemoveUANumber(2000));
    EXPECT_FALSE(document.RemoveUANumber(2000));
    EXPECT_FALSE(document.IsUAAllowed(2000));

    // The class-of-service document sends the same query with owned in place of notowned.
    CCOSDoc classes(anyBox());
    classes.SetSessionChannel(&channel);
    channel.queue("10 20");
    ASSERT_TRUE(classes.LoadOwnUAList());
    EXPECT_EQ(channel.sent().last(), "GetUAList4Property COS {MB} owned NOASR");
}

TEST(AdminDoc, RefusedListIsShownAndKeepsTheOldList)
{
    MessageBoxScript boxes;
    ScriptedChannel channel;
    CAdminDoc document(anyBox());
    document.SetSessionChannel(&channel);
    document.SetUAList({101});
    // A reply starting with !ERROR is a refusal. The user sees the fixed text followed by the
    // server's reason, and the previous list {101} stays.
    channel.queue("!ERROR no list");
    // The scripted message box is given its answer before the load shows it.
    boxes.answer(IDOK);
    EXPECT_FALSE(document.LoadOwnUAList());
    EXPECT_EQ(boxes.texts(), QStringList{"The mailboxes could not be listed.\nThe server's reason: no list"});
    EXPECT_EQ(document.UANumbers(), QList<long>{101});
}

TEST(AdminDoc, AccountThatMayAdministerEveryBoxIsAllowedAnyBox)
{
    // With the second flag true the account may use any box, even though no list was set that
    // would contain 4711.
    CAdminDoc document(CAdminDoc::Account{[](long) { return true; }, true});
    EXPECT_TRUE(document.IsUAAllowed(4711));
}

} // namespace
