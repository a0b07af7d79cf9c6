#include "platform/MessageBox.h"

#include "base/Log.h"

#include <gtest/gtest.h>

namespace {

using bl::MessageBox;
using bl::MessageBoxEntry;

class MessageBoxTest : public testing::Test {
  protected:
    void SetUp() override { MessageBox::clearHistory(); }
    void TearDown() override {
        // A presenter captures locals of its test by reference; left installed, it would write to
        // dead variables at a later show().
        MessageBox::setPresenter({});
        MessageBox::clearHistory();
    }
};

TEST_F(MessageBoxTest, HeadlessMessagesAreRecordedInOrder) {
    MessageBox::show("", "There is some problem. Please restart game");
    MessageBox::show("Done...", "100% saved %s %n"); // printf marks in the text are only text
    std::vector<MessageBoxEntry> expected = {{"", "There is some problem. Please restart game"},
                                             {"Done...", "100% saved %s %n"}};
    EXPECT_EQ(MessageBox::history(), expected);
    std::vector<std::string> lines = bl::Log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("100% saved %s %n"), std::string::npos);
    MessageBox::clearHistory();
    EXPECT_TRUE(MessageBox::history().empty());
}

TEST_F(MessageBoxTest, PresenterGetsEveryMessageAfterItIsRecorded) {
    std::vector<MessageBoxEntry> presented;
    size_t recordedWhenPresented = 0;
    MessageBox::setPresenter([&](const std::string& title, const std::string& text, MessageBox::Answered) {
        recordedWhenPresented = MessageBox::history().size(); // no lock held while presenting
        presented.push_back({title, text});
    });
    MessageBox::show("Title", "Text");
    EXPECT_EQ(presented, (std::vector<MessageBoxEntry>{{"Title", "Text"}}));
    EXPECT_EQ(recordedWhenPresented, 1u);

    MessageBox::setPresenter({});
    MessageBox::show("Again", "Unseen");
    EXPECT_EQ(presented.size(), 1u);
    EXPECT_EQ(MessageBox::history().size(), 2u);
}

TEST_F(MessageBoxTest, AMessageIsAnsweredWhenThePresenterSaysSoOrAtOnceWithoutOne) {
    int answers = 0;
    MessageBox::show("", "headless", [&] { ++answers; });
    EXPECT_EQ(answers, 1);

    MessageBox::Answered dismiss;
    MessageBox::setPresenter(
        [&](const std::string&, const std::string&, MessageBox::Answered answered) { dismiss = answered; });
    MessageBox::show("", "on screen", [&] { ++answers; });
    EXPECT_EQ(answers, 1) << "still up";
    ASSERT_TRUE(dismiss);
    dismiss();
    EXPECT_EQ(answers, 2);

    MessageBox::show("", "nobody waits for this one"); // the presenter still gets something to call
    ASSERT_TRUE(dismiss);
    dismiss();
    EXPECT_EQ(answers, 2);
}

} // namespace
