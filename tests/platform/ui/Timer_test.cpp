// Timers on the virtual clock: TTimer's cadence, enabling and intervals, per-control timers
// answered through the timer message, and an exception in a tick.
#include "platform/ui/Timer.h"

#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class TimerTest : public UiTest {};

TEST_F(TimerTest, TicksAtItsIntervalOnTheVirtualClock) {
  TTimer timer(nullptr);
  std::vector<uint64_t> at;
  // Captures by reference, so `at` must outlive the last tick.
  timer.OnTimer = [&](TObject* S) {
    EXPECT_EQ(S, &timer);
    at.push_back(H->Clock());
  };
  timer.SetInterval(100);
  const uint64_t t0 = H->Clock();
  H->AdvanceClock(99);
  EXPECT_TRUE(at.empty());
  // The clock goes from t0 + 99 to t0 + 350, passing three due times in one call; each tick must
  // see its own due time, not the end of the advance.
  H->AdvanceClock(251);
  EXPECT_EQ(at, (std::vector<uint64_t>{t0 + 100, t0 + 200, t0 + 300}));
  timer.SetEnabled(false);
  H->AdvanceClock(1000);
  EXPECT_EQ(at.size(), 3u);
  // Enabling again counts from now.
  timer.SetEnabled(true);
  const uint64_t t1 = H->Clock();
  H->AdvanceClock(100);
  EXPECT_EQ(at.back(), t1 + 100);
  // An interval of 0 silences the timer even while enabled, so the count stays at three ticks plus
  // the one after enabling again.
  timer.SetInterval(0);
  H->AdvanceClock(1000);
  EXPECT_EQ(at.size(), 4u);
}

TEST_F(TimerTest, TwoTimersInterleaveByTime) {
  TTimer fast(nullptr), slow(nullptr);
  std::string order;
  fast.SetInterval(30);
  slow.SetInterval(70);
  fast.OnTimer = [&](TObject*) { order += 'f'; };
  slow.OnTimer = [&](TObject*) { order += 's'; };
  // Stops short of 210, the first time both are due, so the expected order involves no tie.
  H->AdvanceClock(150);
  EXPECT_EQ(order, "ffsffsf");  // f 30, 60; s 70; f 90, 120; s 140; f 150
}

class TTicker : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<uintptr_t> Ids;

 protected:
  void WMTimer(TWMTimer& M) override { Ids.push_back(M.TimerID); }
};

TEST_F(TimerTest, ControlTimersArriveAsTimerMessages) {
  ShowForm();
  auto* t = new TTicker(Form.get());
  t->SetParent(Form.get());
  EXPECT_TRUE(t->SetTimer(7, 50));
  EXPECT_TRUE(t->SetTimer(9, 120));
  EXPECT_FALSE(t->SetTimer(3, 0));
  H->AdvanceClock(125);
  EXPECT_EQ(t->Ids, (std::vector<uintptr_t>{7, 7, 9}));
  EXPECT_TRUE(t->KillTimer(7));
  EXPECT_FALSE(t->KillTimer(7));
  // From 125 to 245: timer 9 is due again at 240, while 7 would have fired at 150 and 200.
  H->AdvanceClock(120);
  EXPECT_EQ(t->Ids, (std::vector<uintptr_t>{7, 7, 9, 9}));
  delete t;  // its timers go with it
  // Passes 360, when timer 9 would next be due; a tick still delivered would reach a deleted
  // control.
  H->AdvanceClock(500);
}

TEST_F(TimerTest, AnExceptionInATickIsShownAndTheTimerGoesOn) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(10);
  timer.OnTimer = [&](TObject*) {
    // Counts before throwing, so the failing tick is among the four.
    if (++ticks == 2) throw EConvertError("'x' is not a valid integer value");
  };
  H->AdvanceClock(40);
  EXPECT_EQ(ticks, 4);
  ASSERT_EQ(H->Dialogs().size(), 1u);
  EXPECT_EQ(H->Dialogs()[0].Kind, "MessageBox");
  // The dialog adds a full stop that the thrown message lacks.
  EXPECT_EQ(H->Dialogs()[0].Text, "'x' is not a valid integer value.");
}

}  // namespace
}  // namespace quor::test
