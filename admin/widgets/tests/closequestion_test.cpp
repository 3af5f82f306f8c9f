// The question before closing a window with edits: which answer saves,
// which discards, and that every other answer (Escape and the box's close
// box answer IDCANCEL) keeps the window, as does a save that fails.
#include "admin/widgets/closequestion.h"

#include "admin/res/adminstrings.h"
#include "platform/msgbox/messageboxscript.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Three questions come from SaveOrDiscard with the save and discard answers named, and the fourth
// is the shared DiscardChanges question.
enum class Question { YesSaves, YesDiscards, YesNoCancelSaves, OkDiscards };

// Each row gives the answer the scripted box returns, whether the save callback reports success,
// and the two expected outcomes: whether the window may close and whether the save callback ran.
struct AnswerCase {
    const char *name;
    Question question;
    int answer;
    bool saveSucceeds;
    bool mayClose;
    bool saved;
};

// GoogleTest finds this PrintTo by argument-dependent lookup, so failures name the row instead of
// dumping its bytes.
void PrintTo(const AnswerCase &row, std::ostream *out)
{
    *out << row.name;
}

CloseQuestion questionOf(Question question)
{
    switch (question) {
    case Question::YesSaves:
        return CloseQuestion::SaveOrDiscard("Save before closing?", MB_YESNO, IDYES, IDNO);
    case Question::YesDiscards:
        // The save and discard answers swap here, so IDNO saves and IDYES discards.
        return CloseQuestion::SaveOrDiscard("Discard and close?", MB_YESNO, IDNO, IDYES);
    case Question::YesNoCancelSaves:
        return CloseQuestion::SaveOrDiscard("Save changes?", MB_YESNOCANCEL, IDYES, IDNO);
    case Question::OkDiscards:
        // OkDiscards leaves the switch and takes the shared question below.
        break;
    }
    return CloseQuestion::DiscardChanges();
}

class CloseQuestionAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(CloseQuestionAnswers, SavesDiscardsOrKeepsTheWindow)
{
    MessageBoxScript boxes;
    boxes.answer(GetParam().answer);
    bool saved = false;
    // Ask runs the callback only on the save answer, and the callback's result decides whether the
    // window may close; the row YesSavesAndTheSaveFails therefore expects saved to be true and
    // mayClose false.
    const bool mayClose = questionOf(GetParam().question).Ask([&] {
        saved = true;
        return GetParam().saveSucceeds;
    });
    EXPECT_EQ(mayClose, GetParam().mayClose);
    EXPECT_EQ(saved, GetParam().saved);
    // Each Ask shows exactly one box, whatever the answer.
    EXPECT_EQ(boxes.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestionAnswers,
    testing::Values(AnswerCase{"YesSaves", Question::YesSaves, IDYES, true, true, true},
                    AnswerCase{"YesSavesAndTheSaveFails", Question::YesSaves, IDYES, false, false, true},
                    AnswerCase{"NoDiscards", Question::YesSaves, IDNO, true, true, false},
                    AnswerCase{"EscapeKeeps", Question::YesSaves, IDCANCEL, true, false, false},
                    AnswerCase{"YesDiscardsWhereNoSaves", Question::YesDiscards, IDYES, true, true, false},
                    AnswerCase{"NoSavesWhereYesDiscards", Question::YesDiscards, IDNO, true, true, true},
                    AnswerCase{"NoSavesAndTheSaveFails", Question::YesDiscards, IDNO, false, false, true},
                    AnswerCase{"EscapeKeepsWhereYesDiscards", Question::YesDiscards, IDCANCEL, true, false, false},
                    AnswerCase{"CancelKeepsBesideYesAndNo", Question::YesNoCancelSaves, IDCANCEL, true, false,
                               false},
                    AnswerCase{"OkDiscards", Question::OkDiscards, IDOK, true, true, false},
                    AnswerCase{"CancelKeepsWhereOkDiscards", Question::OkDiscards, IDCANCEL, true, false, false}),
    [](const testing::TestParamInfo<AnswerCase> &row) { return std::string(row.param.name); });

// Every window asks "Discard changes?" alike: OK and Cancel, with the
// string's own help context.
TEST(DiscardChangesQuestion, IsOneTextWithOkAndCancel)
{
    MessageBoxScript boxes;
    boxes.answer(IDOK);
    EXPECT_TRUE(CloseQuestion::DiscardChanges().Ask());
    // The ASSERT stops the test before front() would read an empty transcript.
    ASSERT_EQ(boxes.transcript().size(), 1u);
    const MessageBoxScript::ShownBox shown = boxes.transcript().front();
    EXPECT_EQ(shown.text, QStringLiteral("Discard changes?"));
    EXPECT_EQ(shown.type, UINT(MB_OKCANCEL | MB_ICONQUESTION));
    // The help context is the id of the question's string itself.
    EXPECT_EQ(shown.helpId, UINT(IDS_DISCARD_CHANGES));
}

} // namespace
