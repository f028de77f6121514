// Worker threads in the classic shape (TThread with a virtual Execute, Terminate, WaitFor,
// FreeOnTerminate, Synchronize) plus a critical section and an event. Each TThread runs on an
// OS thread taken from a small process-wide pool of idle ones, so starting one costs a wake-up.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"

namespace quor {

// Set by the UI layer to run a method on the GUI thread and return when it has run. Without a
// hook, Synchronize calls the method directly on the calling thread.
using TSynchronizeHook = void (*)(const std::function<void()>& Method);
inline std::atomic<TSynchronizeHook> SynchronizeHook{nullptr};

class TThread : public TObject {
 public:
  // C++ cannot start a thread before the derived constructor has finished, so the thread runs
  // from Start (or Resume); a thread created not suspended also starts on WaitFor.
  explicit TThread(bool CreateSuspended);
  // Terminates and waits for a running thread. By then a derived class's members are gone, so
  // a class whose Execute uses them calls Terminate and WaitFor in its own destructor.
  ~TThread() override;

  // EThread "Thread already started" when called twice.
  void Start();
  void Resume();
  // Sets the flag Execute polls; does not stop the thread by force.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Waits for Execute to end and returns ReturnValue. EThread for a FreeOnTerminate thread.
  int WaitFor();

  bool FreeOnTerminate() const { return free_on_terminate_; }
  // The object deletes itself after Execute and OnTerminate; nobody may touch it afterwards.
  void SetFreeOnTerminate(bool Value) { free_on_terminate_ = Value; }
  bool Finished() const { return finished_; }
  bool Suspended() const { return !started_; }
  int ReturnValue() const { return return_value_; }
  // The exception that ended Execute, or null.
  std::exception_ptr FatalException() const;
  TThreadPriority Priority() const { return priority_; }
  // Best effort (raising needs privileges); a thread not yet running takes it when it starts.
  void SetPriority(TThreadPriority Value);
  // The OS thread running Execute; once started, waits until it has been handed one.
  std::thread::id ThreadID() const;

  // Runs after Execute, through Synchronize.
  TNotifyEvent OnTerminate;

  // Runs Method on the GUI thread through SynchronizeHook, or directly.
  static void Synchronize(TThread* AThread, const std::function<void()>& Method);
  void Synchronize(const std::function<void()>& Method) { Synchronize(this, Method); }

 protected:
  virtual void Execute() = 0;
  virtual void DoTerminate();
  void SetReturnValue(int Value) { return_value_ = Value; }

 private:
  // Returns whether the OS thread may serve another TThread (not if its priority was changed,
  // which an unprivileged process cannot undo).
  bool Run();

  std::thread::id thread_id_;  // set when Run begins
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;  // thread_id_ set, or finished_
  std::exception_ptr fatal_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> free_on_terminate_{false};
  std::atomic<int> return_value_{0};
  std::atomic<TThreadPriority> priority_{tpNormal};
  std::atomic<int> kernel_tid_{0};  // while Execute runs
  std::atomic<bool> priority_applied_{false};
  bool create_suspended_;
};

// A recursive lock, as the classic critical section is.
class TCriticalSection : public TObject {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

enum TWaitResult : uint8_t { wrSignaled, wrTimeout, wrAbandoned, wrError };

// An event that threads wait for. A manual-reset event stays set until ResetEvent; an
// automatic one lets one waiter through and clears itself.
class TEvent : public TObject {
 public:
  explicit TEvent(bool ManualReset = true, bool InitialState = false)
      : manual_reset_(ManualReset), signaled_(InitialState) {}

  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(uint32_t Timeout = INFINITE);

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool manual_reset_;
  bool signaled_;
};

}  // namespace quor
