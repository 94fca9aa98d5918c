// The server's save queue against the dev backend behind a gate: saves the backend did not
// answer go again until it does, a newer save takes the older one's place, and the journal
// hands what was left to the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/player/SaveJournal.h"
#include "game/player/SaveQueue.h"
#include "tests/game/player/SaveWorld.h"

namespace {

using testing_support::BackendGate;
using testing_support::SaveWorld;
namespace fs = std::filesystem;

}  // namespace

TEST(SaveQueue, AnUnansweredSaveGoesAgainWithGrowingPausesUntilTheBackendTakesIt) {
  engine::ScopedLogCapture log;
  SaveWorld w;
  game::PlayerModule* player = w.LogIn(w.NewCharacter("Patient"));
  ASSERT_NE(player, nullptr);
  // Only the save call is cut off, and only now, so the login above went through.
  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Down);
  SaveWorld::SetLevel(*player, 17);
  int answers = 0;
  bool accepted = false;
  player->SavePlayerData([&](bool ok) {
    ++answers;
    accepted = ok;
  });
  // With FastSaves the pauses start at 0.05 s and stop growing at 0.2 s; after this many attempts
  // they have reached that cap, which the log line below names.
  ASSERT_TRUE(w.WaitFor([&] { return w.gate.Seen("SavePlayerFunction") >= 4; }));
  EXPECT_EQ(answers, 0);  // not an answer: it waits for one
  EXPECT_TRUE(w.queue->Pending(player->PlayerId.Value()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "next try in 0.2 s"));  // the cap

  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
  // However many attempts it took, the callback runs once, with the backend's answer.
  ASSERT_TRUE(w.WaitFor([&] { return answers == 1; }));
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(w.queue->Pending(player->PlayerId.Value()));
  EXPECT_EQ(w.StoredLevel("Patient"), 17);
  // The token of the answer is the one the next save carries.
  player->SavePlayerData([&](bool ok) { accepted = ok; });
  // accepted is still true from the first save and a refusal would turn it false, so it is read
  // only after the queue is done with the character.
  ASSERT_TRUE(w.WaitFor([&] { return !w.queue->Pending(player->PlayerId.Value()); }));
  EXPECT_TRUE(accepted);
}

TEST(SaveQueue, ANewerSaveTakesThePlaceOfTheWaitingOneAndAnswersItsCallbackToo) {
  engine::ScopedLogCapture log;
  SaveWorld w;
  game::PlayerModule* player = w.LogIn(w.NewCharacter("Restless"));
  ASSERT_NE(player, nullptr);
  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Down);
  int accepted = 0;
  SaveWorld::SetLevel(*player, 20);
  player->SavePlayerData([&](bool ok) { accepted += ok; });
  // The first save must have gone out and met the closed gate before the second is queued, so that
  // there is a waiting one to replace.
  ASSERT_TRUE(w.WaitFor([&] { return w.gate.Seen("SavePlayerFunction") >= 1; }));
  SaveWorld::SetLevel(*player, 21);
  player->SavePlayerData([&](bool ok) { accepted += ok; });
  // Counts calls that reached the backend, not those stopped at the gate, so the difference below
  // is what went through after the gate opened.
  const int before = w.Saves();
  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
  // Both callbacks are answered by one call: the save with level 21 goes out and the one with
  // level 20 is dropped.
  ASSERT_TRUE(w.WaitFor([&] { return accepted == 2; }));
  EXPECT_EQ(w.Saves() - before, 1);
  EXPECT_EQ(w.StoredLevel("Restless"), 21);
}

TEST(SaveQueue, ARefusalIsAnAnswerAndAFullQueueIsLoggedNotGrown) {
  engine::ScopedLogCapture log;
  game::SaveSettings small = SaveWorld::FastSaves();
  // Room for one character: the unanswered save of First fills the queue, and Second finds no
  // place.
  small.QueueLimit = 1;
  SaveWorld w(small);
  game::PlayerModule* first = w.LogIn(w.NewCharacter("First"));
  game::PlayerModule* second = w.LogIn(w.NewCharacter("Second"));
  ASSERT_TRUE(first && second);

  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Refuse);
  // accepted starts as true so that the false below can only come from the callback.
  bool answered = false, accepted = true;
  first->SavePlayerData([&](bool ok) {
    answered = true;
    accepted = ok;
  });
  ASSERT_TRUE(w.WaitFor([&] { return answered; }));
  EXPECT_FALSE(accepted);
  // Unlike a backend that is down, a refusal ends the save, so there is no second attempt.
  EXPECT_EQ(w.gate.Seen("SavePlayerFunction"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't save player First. Error: refused"));

  w.gate.Set("SavePlayerFunction", BackendGate::Mode::Down);
  // This save gets no answer and so keeps the only place in the queue.
  first->SavePlayerData();
  answered = false;
  second->SavePlayerData([&](bool ok) {
    answered = true;
    accepted = ok;
  });
  // No frame has run since the call, so the full queue must have answered false before
  // SavePlayerData returned.
  EXPECT_TRUE(answered);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(w.queue->size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Save queue full"));
}

TEST(SaveQueue, TheJournalHandsAnUndeliveredSaveToTheNextStart) {
  engine::ScopedLogCapture log;
  const fs::path folder =
      fs::temp_directory_path() / ("emberveil-save-journal-" + std::to_string(::getpid()));
  // Cleared first as well as last: a journal left by an earlier run would hand its saves to this
  // one.
  fs::remove_all(folder);
  game::SaveSettings journaled = SaveWorld::FastSaves();
  journaled.DataFolder = folder;
  {
    SaveWorld w(journaled);
    // Connect rather than LogIn, because the test needs the client itself to disconnect it later.
    SaveWorld::Player& keeper = w.Connect(w.NewCharacter("Keeper"));
    ASSERT_TRUE(w.WaitFor([&] { return keeper.client->net.localPlayer() != nullptr; }));
    game::PlayerModule* player = w.ServerPlayer("Keeper");
    // Copied as a plain number, since the player object may be gone when the new queue is asked
    // about it.
    const int32_t id = player->PlayerId.Value();
    SaveWorld::SetLevel(*player, 33);
    w.gate.Set("SavePlayerFunction", BackendGate::Mode::Down);
    keeper.client->net.Disconnect();  // the final save meets a backend that is down
    ASSERT_TRUE(w.WaitFor([&] { return w.gate.Seen("SavePlayerFunction") >= 2; }));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder / game::SaveJournal::kFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The server ends with no answer, as a crash would: the journal is all that is left.
    w.server.engine.Destroy(*w.queue);
    // The frame lets the destroyed queue go and close its journal; a second journal on a folder
    // still in use would throw.
    w.Frames(1);
    w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
    engine::Engine::Scope scope(w.server.engine);
    auto& restarted = w.network->gameObject().AddComponent<game::SaveQueue>(journaled);
    // No frame has run yet, so the new queue must have read the save from the journal when it was
    // added.
    EXPECT_TRUE(restarted.Pending(id));
    ASSERT_TRUE(w.WaitFor([&] { return restarted.size() == 0; }));
    EXPECT_EQ(w.StoredLevel("Keeper"), 33);
    // Once the backend has taken the save nothing is pending, and the journal starts over with an
    // empty file.
    EXPECT_EQ(fs::file_size(folder / game::SaveJournal::kFileName), 0u);
  }
  fs::remove_all(folder);
}
