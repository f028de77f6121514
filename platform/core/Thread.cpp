// TThread on std::thread, the synchronisation hook, and the event.
// A started thread's Run waits for Start to have stored the handle, so a FreeOnTerminate
// thread cannot delete itself while Start still writes into it.
#include "platform/core/Thread.h"

#include <chrono>

namespace quor {

TThread::TThread(bool CreateSuspended) : create_suspended_(CreateSuspended) {}

TThread::~TThread() {
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    t = std::move(thread_);
  }
  if (!t.joinable()) return;
  if (t.get_id() == std::this_thread::get_id()) {
    t.detach();  // FreeOnTerminate: the thread is deleting its own object
  } else {
    terminated_ = true;
    t.join();
  }
}

void TThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) throw EThread("Thread already started");
  started_ = true;
  thread_ = std::thread([this] { Run(); });
}

void TThread::Resume() {
  if (!started_) Start();
}

void TThread::Run() {
  { std::lock_guard<std::mutex> lock(mutex_); }
  kernel_tid_ = CurrentThreadId();
  if (priority_ != tpNormal) quor::SetThreadPriority(priority_);
  std::exception_ptr fatal;
  try {
    Execute();
  } catch (...) {
    fatal = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!fatal) fatal = std::current_exception();
  }
  const bool free_self = free_on_terminate_;
  kernel_tid_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fatal_ = fatal;
    finished_ = true;
    done_.notify_all();
  }
  if (free_self) delete this;
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

int TThread::WaitFor() {
  if (free_on_terminate_) throw EThread("Cannot call WaitFor on a FreeOnTerminate thread");
  if (!started_) {
    if (create_suspended_) throw EThread("Cannot wait for a thread that was not started");
    Start();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (thread_.get_id() == std::this_thread::get_id())
    throw EThread("A thread cannot wait for itself");
  done_.wait(lock, [this] { return finished_.load(); });
  return return_value_;
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fatal_;
}

void TThread::SetPriority(TThreadPriority Value) {
  priority_ = Value;
  if (const int tid = kernel_tid_) quor::SetThreadPriority(Value, tid);
}

std::thread::id TThread::ThreadID() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thread_.get_id();
}

void TThread::Synchronize(TThread*, const std::function<void()>& Method) {
  if (!Method) return;
  if (TSynchronizeHook hook = SynchronizeHook.load()) hook(Method);
  else Method();
}

// ---- TEvent ---------------------------------------------------------------------------------

void TEvent::SetEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  signaled_ = true;
  if (manual_reset_) cond_.notify_all();
  else cond_.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  signaled_ = false;
}

TWaitResult TEvent::WaitFor(uint32_t Timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [this] { return signaled_; };
  if (Timeout == INFINITE) cond_.wait(lock, ready);
  else if (!cond_.wait_for(lock, std::chrono::milliseconds(Timeout), ready)) return wrTimeout;
  if (!manual_reset_) signaled_ = false;
  return wrSignaled;
}

}  // namespace quor
