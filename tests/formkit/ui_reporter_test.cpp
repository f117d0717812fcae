/*
 * Checks that a Ui can stand in as the Reporter of core routines, adding the fitting buttons to
 * messages and questions and the program name where no title is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/report/reporter.h"
#include "support/fake_ui.h"

namespace karvel {
namespace {

using test::FakeUi;

// Core routines see only the Reporter; the Ui behind it titles and presents.
TEST(UiAsReporter, MessagesCarryOkAndTheProgramNameWhenUntitled) {
  FakeUi ui;
  Reporter& reporter = ui;
  reporter.Message("first", "Tomogrid Error");
  reporter.Message("second");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].title, "Tomogrid Error");
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::kOk);
  EXPECT_EQ(ui.messages[1].title, "karvel");
  EXPECT_EQ(ui.messages[1].text, "second");
}

TEST(UiAsReporter, QuestionsOfferOkAndCancelAndReturnTheAnswer) {
  for (const MessageAnswer answer : {MessageAnswer::kOk, MessageAnswer::kCancel}) {
    FakeUi ui;
    // The queued answer goes to the next question and leaves the queue, so the empty queue at the
    // end shows that the question really used it.
    ui.replies = {answer};
    Reporter& reporter = ui;
    EXPECT_EQ(reporter.Ask("Overwrite?", "Confirm Overwrite Input Message"), answer);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::kOkCancel);
    EXPECT_EQ(ui.messages[0].title, "Confirm Overwrite Input Message");
    EXPECT_TRUE(ui.replies.empty());
  }
}

}  // namespace
}  // namespace karvel
