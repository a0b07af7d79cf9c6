#include "Dialogs.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>

using host::DialogRequest;
using host::Dialogs;

namespace {

// The button of the right answer to the gate's question, or -1 when the request is not the question.
int rightAnswer(const DialogRequest& request) {
    std::smatch sum;
    if (!std::regex_search(request.text, sum, std::regex(R"(How much is (\d+) \+ (\d+)\?)"))) {
        return -1;
    }
    const std::string answer = std::to_string(std::stoi(sum[1]) + std::stoi(sum[2]));
    const auto found = std::find(request.buttons.begin(), request.buttons.end(), answer);
    return found == request.buttons.end() ? -1 : int(found - request.buttons.begin());
}

// The first option that is not the right answer.
int wrongAnswer(const DialogRequest& request) {
    // When the right answer is button 0, button 1 is the first wrong one. Any other position gives
    // 0, and so does a request that is not the question (-1).
    return rightAnswer(request) == 0 ? 1 : 0;
}

// A person at the dialogs: answers each one with the next reply and remembers what was asked.
struct Player {
    std::mutex mutex;
    std::vector<DialogRequest> seen;
    std::vector<std::function<int(const DialogRequest&)>> replies;
    // The number of dialogs up at this moment, and the highest that number has been.
    std::atomic<int> open{0}, mostOpen{0};

    Dialogs::Shower shower() {
        return [this](const DialogRequest& request) {
            // This dialog is counted before the comparison, so two that overlap would push
            // mostOpen to 2.
            mostOpen = std::max(mostOpen.load(), ++open);
            // Dialogs beyond the scripted replies get their first button pressed.
            std::function<int(const DialogRequest&)> reply = [](const DialogRequest&) { return 0; };
            {
                std::lock_guard lock(mutex);
                // The number of dialogs seen so far is the index of this one's reply: the first
                // takes replies[0]. Looking up and adding happen under one lock, so no two dialogs
                // take the same reply.
                if (seen.size() < replies.size()) {
                    reply = replies[seen.size()];
                }
                seen.push_back(request);
            }
            const int pressed = reply(request);
            --open;
            return pressed;
        };
    }
};

} // namespace

TEST(Dialogs, AWrongAnswerAtTheGateSaysSoAndOffersAnotherTry) {
    struct Case {
        const char* name;
        std::vector<std::function<int(const DialogRequest&)>> replies;
        bool passed;
        std::vector<std::string> texts; // the start of each dialog's text
    };
    const auto tryAgain = [](const DialogRequest&) { return 0; };
    // Cancel is the last button, so with four buttons this presses index 3.
    const auto cancel = [](const DialogRequest& r) { return int(r.buttons.size()) - 1; };
    const auto closed = [](const DialogRequest&) { return -1; };
    const std::vector<Case> cases = {
        {"right at once", {rightAnswer}, true, {"This leads outside"}},
        {"wrong, then right",
         {wrongAnswer, tryAgain, rightAnswer},
         true,
         {"This leads outside", "That is not the right answer.", "This leads outside"}},
        {"wrong, then given up",
         {wrongAnswer, cancel},
         false,
         {"This leads outside", "That is not the right answer."}},
        {"cancelled", {cancel}, false, {"This leads outside"}},
        {"closed", {closed}, false, {"This leads outside"}},
    };
    for (const Case& c : cases) {
        Player player;
        player.replies = c.replies;
        Dialogs dialogs(true, player.shower());
        // Starts as the opposite of the expected result, so a gate that never ran fails the check.
        std::atomic<bool> passed{!c.passed};
        dialogs.run("gate", [&](Dialogs& d) { passed = d.parentalGate(); });
        Dialogs::waitUntilIdle();
        EXPECT_EQ(passed.load(), c.passed) << c.name;
        // The count matters as much as the texts: a wrong answer and a second try make three
        // dialogs, the question, the notice and the question again.
        ASSERT_EQ(player.seen.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix.
            EXPECT_EQ(player.seen[i].text.rfind(c.texts[i], 0), 0u) << c.name << ": " << player.seen[i].text;
        }
    }
}

TEST(Dialogs, ReturnPressesTheDefaultButtonAndEscapeTheCancellingOne) {
    Player player;
    const auto tryAgain = [](const DialogRequest&) { return 0; };
    player.replies = {wrongAnswer, tryAgain, rightAnswer};
    Dialogs dialogs(true, player.shower());
    dialogs.run("gate", [](Dialogs& d) {
        d.parentalGate();
        d.tell("Thank you", "Told.");
    });
    Dialogs::waitUntilIdle();

    // The button a key presses, by its label; "" for none.
    const auto label = [](const DialogRequest& request, int button) {
        return button >= 0 && button < int(request.buttons.size()) ? request.buttons[size_t(button)] : "";
    };
    struct Case {
        const char* dialog;
        std::string returnPresses, escapePresses;
    };
    // The gate's question has no default: Return must not answer it for the player.
    const std::vector<Case> cases = {{"question", "", "Cancel"},
                                     {"wrong answer", "Try again", "Cancel"},
                                     {"question", "", "Cancel"},
                                     {"message", "OK", "OK"}};
    ASSERT_EQ(player.seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const DialogRequest& request = player.seen[i];
        EXPECT_EQ(label(request, request.returnButton), cases[i].returnPresses) << cases[i].dialog;
        EXPECT_EQ(label(request, request.escapeButton), cases[i].escapePresses) << cases[i].dialog;
    }
}

TEST(Dialogs, DialogsComeOneAtATimeInTheOrderTheyWereAskedFor) {
    Player player;
    Dialogs dialogs(true, player.shower());
    bl::MessageBox::Presenter messages = dialogs.messagePresenter();
    std::atomic<int> answered{0};
    dialogs.run("first", [&](Dialogs& d) {
        EXPECT_TRUE(Dialogs::busy()) << "the game window takes no taps while a dialog is up";
        // Asked for while the first is open: each waits for its turn.
        d.run("second", [](Dialogs& later) { later.tell("second", "after the first"); });
        messages("Image Downloaded...", "Image has been downloaded to Gallery...", [&] { ++answered; });
        d.tell("first", "shown first");
        EXPECT_EQ(answered.load(), 0) << "the message waits its turn, unanswered";
    });
    Dialogs::waitUntilIdle();
    EXPECT_EQ(answered.load(), 1);

    EXPECT_FALSE(Dialogs::busy());
    EXPECT_EQ(player.mostOpen.load(), 1);
    ASSERT_EQ(player.seen.size(), 3u);
    EXPECT_EQ(player.seen[0].title, "first");
    EXPECT_EQ(player.seen[1].title, "second");
    EXPECT_EQ(player.seen[2].title, "Image Downloaded...");
    EXPECT_EQ(player.seen[2].buttons, std::vector<std::string>{"OK"});
}

TEST(Dialogs, WithoutADisplayNothingIsShown) {
    Player player;
    Dialogs dialogs(false, player.shower());
    EXPECT_FALSE(dialogs.run("gate", [](Dialogs& d) { d.parentalGate(); }));
    bool answered = false;
    dialogs.messagePresenter()("", "a message nobody can see", [&] { answered = true; });
    Dialogs::waitUntilIdle();
    EXPECT_FALSE(Dialogs::busy());
    EXPECT_TRUE(player.seen.empty());
    EXPECT_TRUE(answered) << "a message that cannot be shown does not hold the game up";
}
