// Timers on the virtual clock: ticks on their period, one pending tick at
// most, never caught up, gone with their window.
#include <gtest/gtest.h>

#include "window_probe.h"

namespace {

// A window with a 100 ms timer, started at the given virtual time.
struct Ticking {
  explicit Ticking(uint32_t start = 0) : d(TSize{1024, 768}, start) {
    w.Create();
    w.SetTimer(1, 100);
  }
  TestDriver d;
  Log log;
  Probe w{log, "t", {0, 0, 10, 10}};
};

TEST(Timers, HundredMillisecondTimerTicks22TimesIn2200ms) {
  Ticking t;
  auto& [d, log, w] = t;
  d.Advance(2200);
  EXPECT_EQ(w.ticks, 22);
  EXPECT_EQ(d.Now(), 2200u);
}

TEST(Timers, AModalWaitOf22TicksLasts2200VirtualMs) {
  // The shape of the game's pause: an invisible modal window that closes on
  // its 22nd tick.
  TestDriver d(TSize{1024, 768}, 5000);
  Log log;
  Probe w(log, "wait", {0, 0, 10, 10}, nullptr, WS_POPUP);
  w.onTimer = [&](UINT) {
    if (w.ticks == 22) w.CloseWindow(0);
  };
  w.Create();
  w.SetTimer(1, 100);
  EXPECT_EQ(w.Execute(), 0);
  EXPECT_EQ(d.Now(), 5000u + 2200u);
}

TEST(Timers, ALongBusySpellGivesOneTickAndKeepsThePeriod) {
  struct Case {
    uint32_t busy;
    int ticksAfterBusy;
    uint32_t nextTickAt;
  };
  for (Case c : {Case{50, 0, 100}, Case{100, 1, 200}, Case{1050, 1, 1100}, Case{99999, 1, 100000}}) {
    Ticking t;
    auto& [d, log, w] = t;
    d.Busy(c.busy);
    d.Run(0);
    EXPECT_EQ(w.ticks, c.ticksAfterBusy) << c.busy;
    uint32_t seenAt = 0;
    w.onTimer = [&](UINT) { seenAt = d.Now(); };
    d.Advance(c.nextTickAt - d.Now());
    EXPECT_EQ(seenAt, c.nextTickAt) << c.busy;
    EXPECT_EQ(w.ticks, c.ticksAfterBusy + 1) << c.busy;
  }
}

TEST(Timers, ClockWrapsWithoutLosingTicks) {
  Ticking t(0xFFFFFF00u);
  auto& [d, log, w] = t;
  d.Advance(1000);
  EXPECT_EQ(w.ticks, 10);
}

TEST(Timers, KilledOrDestroyedTimersStop) {
  TestDriver d;
  Log log;
  Probe a(log, "a", {0, 0, 10, 10}), b(log, "b", {0, 0, 10, 10});
  a.Create();
  b.Create();
  a.SetTimer(1, 100);
  b.SetTimer(1, 100);
  d.Advance(300);
  a.KillTimer(1);
  b.Destroy();
  EXPECT_FALSE(AnyTimers());
  d.Advance(300);
  EXPECT_EQ(a.ticks, 3);
  EXPECT_EQ(b.ticks, 3);
}

TEST(Timers, RunStopsWhenOnlyThePlayerIsAwaited) {
  Ticking t;
  auto& [d, log, w] = t;
  w.onTimer = [&](UINT) {
    if (w.ticks == 5) w.KillTimer(1);
  };
  int held = 0;
  w.onIdle = [&] {
    ++held;
    IdleWaitsForPlayer();
    return true;
  };
  d.Run();
  EXPECT_EQ(w.ticks, 5);
  EXPECT_EQ(d.Now(), 500u);
  EXPECT_GT(held, 0);
  // With a timer that never stops, run ends at its limit.
  w.SetTimer(2, 40);
  d.Run(1000);
  EXPECT_EQ(d.Now(), 1500u);
}

}  // namespace

namespace {

TEST(Timers, OtherTimedWorkMovesTimeButDoesNotKeepARunGoing) {
  TestDriver d;
  std::optional<uint32_t> end = 700;  // a sound that ends at 700
  uint32_t endedAt = 0;
  const int source = AddTimedSource([&] { return end; },
                 [&] {
                   if (end && int32_t(d.Now() - *end) >= 0) endedAt = d.Now(), end.reset();
                 });
  d.Run();
  EXPECT_EQ(d.Now(), 0u);
  EXPECT_EQ(endedAt, 0u);
  d.Advance(1000);
  EXPECT_EQ(endedAt, 700u);
  EXPECT_EQ(d.Now(), 1000u);
  RemoveTimedSource(source);
}

}  // namespace

namespace {

TEST(Timers, AHeldTurnBesideRealIdleWorkIsNotYetAWait) {
  // One window holds the player's turn while another still has work: the run
  // goes on until that work is done.
  TestDriver d;
  Log log;
  Probe frame(log, "frame", {0, 0, 200, 200});
  Probe holder(log, "holder", {0, 0, 10, 10}, &frame, WS_CHILD | WS_VISIBLE);
  Probe worker(log, "worker", {20, 0, 30, 10}, &frame, WS_CHILD | WS_VISIBLE);
  holder.onIdle = [] {
    IdleWaitsForPlayer();
    return true;
  };
  int work = 5;
  worker.onIdle = [&] { return work > 0 && --work >= 0; };
  frame.Create();
  d.Run();
  EXPECT_EQ(work, 0);
}

}  // namespace
