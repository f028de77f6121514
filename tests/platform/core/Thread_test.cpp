// Tests of TThread, TCriticalSection and TEvent: a worker polled for termination and waited
// for, suspended starts, self-deleting threads, kept exceptions, the synchronisation hook,
// mutual exclusion and event waits.
#include "platform/core/Thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace quor;

namespace {

// Counts until told to stop, then reports how far it got.
class Counter : public TThread {
 public:
  explicit Counter(bool Suspended) : TThread(Suspended) {}
  ~Counter() override {
    Terminate();
    if (!Suspended() && !FreeOnTerminate()) WaitFor();
  }
  std::atomic<int> count{0};
  TEvent running;

 protected:
  void Execute() override {
    while (!Terminated()) {
      ++count;
      running.SetEvent();
      Sleep(1);
    }
    SetReturnValue(7);
  }
};

class OneShot : public TThread {
 public:
  OneShot(std::function<void()> Body, std::atomic<bool>* Gone = nullptr, TEvent* GoneEvent = nullptr)
      : TThread(true), body_(std::move(Body)), gone_(Gone), gone_event_(GoneEvent) {}
  ~OneShot() override {
    if (gone_) *gone_ = true;
    if (gone_event_) gone_event_->SetEvent();
  }

 protected:
  void Execute() override { body_(); }

 private:
  std::function<void()> body_;
  std::atomic<bool>* gone_;
  TEvent* gone_event_;
};

}  // namespace

TEST(Thread, TerminatedAndWaitedFor) {
  Counter t(false);
  EXPECT_TRUE(t.Suspended());  // runs from Start
  t.Start();
  ASSERT_EQ(t.running.WaitFor(5000), wrSignaled);
  EXPECT_FALSE(t.Finished());
  EXPECT_FALSE(t.Terminated());
  t.Terminate();
  EXPECT_TRUE(t.Terminated());
  EXPECT_EQ(t.WaitFor(), 7);
  EXPECT_TRUE(t.Finished());
  EXPECT_GE(t.count.load(), 1);
  EXPECT_EQ(t.FatalException(), nullptr);
  EXPECT_EQ(t.WaitFor(), 7);  // waiting again returns at once
}

TEST(Thread, SuspendedUntilStartedAndStartedOnce) {
  std::atomic<int> runs{0};
  OneShot t([&] { ++runs; });
  Sleep(20);
  EXPECT_EQ(runs.load(), 0);
  EXPECT_THROW(t.WaitFor(), EThread);  // would wait forever
  t.Start();
  t.WaitFor();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_THROW(t.Start(), EThread);
  t.Resume();  // no-op once started
  EXPECT_EQ(runs.load(), 1);
}

TEST(Thread, NotSuspendedStartsOnWaitFor) {
  Counter t(false);
  t.Terminate();  // Execute sees the flag at once
  EXPECT_EQ(t.WaitFor(), 7);
  EXPECT_EQ(t.count.load(), 0);
}

TEST(Thread, FreeOnTerminateDeletesTheObject) {
  std::atomic<bool> gone{false};
  TEvent gone_event;
  auto* t = new OneShot([] { Sleep(5); }, &gone, &gone_event);
  t->SetFreeOnTerminate(true);
  EXPECT_THROW(t->WaitFor(), EThread);
  t->Start();
  ASSERT_EQ(gone_event.WaitFor(5000), wrSignaled);
  EXPECT_TRUE(gone.load());
}

TEST(Thread, ExceptionInExecuteIsKept) {
  OneShot t([] { throw std::runtime_error("boom"); });
  t.Start();
  t.WaitFor();
  ASSERT_NE(t.FatalException(), nullptr);
  try {
    std::rethrow_exception(t.FatalException());
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "boom");
  }
}

TEST(Thread, OnTerminateAndSynchronizeGoThroughTheHook) {
  static std::atomic<int> hooked;
  hooked = 0;
  std::vector<std::string> log;
  OneShot t([&] { TThread::Synchronize(nullptr, [&] { log.push_back("sync"); }); });
  t.OnTerminate = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &t);
    log.push_back("terminate");
  };
  SynchronizeHook = [](const std::function<void()>& Method) {
    ++hooked;
    Method();
  };
  t.Start();
  t.WaitFor();
  SynchronizeHook = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"sync", "terminate"}));
  EXPECT_EQ(hooked.load(), 2);

  bool direct = false;
  TThread::Synchronize(nullptr, [&] { direct = true; });  // no hook: runs here
  EXPECT_TRUE(direct);
}

TEST(Thread, PriorityReachesTheRunningThread) {
  TEvent started, check;
  std::atomic<int> at_start{-100}, later{-100};
  OneShot t([&] {
    at_start = getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()));
    started.SetEvent();
    check.WaitFor(5000);
    later = getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()));
  });
  t.SetPriority(tpLower);  // before the start: applied when it runs
  t.Start();
  ASSERT_EQ(started.WaitFor(5000), wrSignaled);
  t.SetPriority(tpLowest);  // and while it runs
  check.SetEvent();
  t.WaitFor();
  EXPECT_EQ(t.Priority(), tpLowest);
  // Nice values 5 and 10, unless the whole test already runs nicer and may not go back.
  const int base = getpriority(PRIO_PROCESS, 0);
  EXPECT_TRUE(at_start == 5 || (base > 5 && at_start == base)) << at_start;
  EXPECT_TRUE(later == 10 || (base > 10 && later == base)) << later;
}

// Threads run on reused OS threads: one finished and idle serves the next, with its own id,
// state and exceptions; one whose priority was changed is not handed on with that priority.
TEST(Thread, FinishedOsThreadsServeLaterThreadsAsNew) {
  std::thread::id first;
  bool reused = false;
  for (int i = 0; i < 10 && !reused; ++i) {
    OneShot t([] {});
    t.Start();
    t.WaitFor();
    if (i == 0) first = t.ThreadID();
    else reused = t.ThreadID() == first;
    Sleep(20);  // lets it go back to the idle ones
  }
  EXPECT_TRUE(reused);

  OneShot lowered([] {});
  lowered.SetPriority(tpLowest);
  lowered.Start();
  lowered.WaitFor();
  Sleep(20);
  std::atomic<int> nice{-100};
  OneShot next([&] { nice = getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId())); });
  next.Start();
  next.WaitFor();
  EXPECT_EQ(nice.load(), getpriority(PRIO_PROCESS, 0));
  EXPECT_EQ(next.FatalException(), nullptr);
}

TEST(Thread, ManyStartedAtOnceAllRunOnce) {
  std::atomic<int> runs{0};
  std::vector<std::unique_ptr<OneShot>> threads;
  for (int i = 0; i < 64; ++i) {
    threads.push_back(std::make_unique<OneShot>([&, i] {
      ++runs;
      if (i % 8 == 0) throw std::runtime_error("odd one");
    }));
    threads.back()->Start();
  }
  for (size_t i = 0; i < threads.size(); ++i) {
    threads[i]->WaitFor();
    EXPECT_EQ(threads[i]->FatalException() != nullptr, i % 8 == 0) << i;
  }
  EXPECT_EQ(runs.load(), 64);
}

TEST(Thread, DestroyingARunningThreadStopsIt) {
  auto* t = new Counter(false);
  t->Start();
  ASSERT_EQ(t->running.WaitFor(5000), wrSignaled);
  delete t;  // terminates and joins; ASan would flag a use after free
}

TEST(Thread, CriticalSectionExcludes) {
  TCriticalSection cs;
  int64_t total = 0;
  std::vector<std::unique_ptr<OneShot>> workers;
  for (int w = 0; w < 4; ++w) {
    workers.push_back(std::make_unique<OneShot>([&] {
      for (int i = 0; i < 20000; ++i) {
        cs.Enter();
        cs.Acquire();  // re-entrant on the same thread
        ++total;
        cs.Release();
        cs.Leave();
      }
    }));
  }
  for (auto& w : workers) w->Start();
  for (auto& w : workers) w->WaitFor();
  EXPECT_EQ(total, 80000);

  cs.Enter();
  bool other_got_it = true;
  OneShot probe([&] { other_got_it = cs.TryEnter(); });
  probe.Start();
  probe.WaitFor();
  cs.Leave();
  EXPECT_FALSE(other_got_it);
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
}

TEST(Thread, Events) {
  TEvent manual(true, false);
  EXPECT_EQ(manual.WaitFor(10), wrTimeout);
  manual.SetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);  // stays set
  manual.ResetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrTimeout);

  TEvent automatic(false, true);
  EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
  EXPECT_EQ(automatic.WaitFor(0), wrTimeout);  // cleared by the first waiter

  TEvent go;
  std::atomic<bool> passed{false};
  OneShot waiter([&] { passed = go.WaitFor() == wrSignaled; });
  waiter.Start();
  Sleep(10);
  EXPECT_FALSE(passed.load());
  go.SetEvent();
  waiter.WaitFor();
  EXPECT_TRUE(passed.load());
}
