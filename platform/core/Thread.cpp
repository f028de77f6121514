// TThread on a pool of reusable OS threads, the synchronisation hook, and the event.
// A started thread's Run takes the object's lock first, so a FreeOnTerminate thread cannot
// delete itself while Start still holds it.
#include "platform/core/Thread.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace quor {

namespace {

// Idle OS threads waiting for the next TThread; one idle for longer than kIdleTime ends. The
// pool is never destroyed, so no static destructor can run under a thread still idle at exit.
class ThreadPool {
 public:
  static ThreadPool& Get() {
    static ThreadPool* const pool = new ThreadPool;
    return *pool;
  }

  // Job returns whether its OS thread may serve another. Throws std::system_error when no
  // thread can be created; the job has not run then.
  void Run(std::function<bool()> Job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (idle_ > jobs_.size()) {  // every queued job has its own idle thread
        jobs_.push_back(std::move(Job));
        wake_.notify_one();
        return;
      }
    }
    std::thread([this, job = std::move(Job)]() mutable { Serve(std::move(job)); }).detach();
  }

 private:
  static constexpr auto kIdleTime = std::chrono::seconds(1);

  void Serve(std::function<bool()> Job) {
    while (Job()) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (idle_ >= max_idle_) return;
      ++idle_;
      const bool work = wake_.wait_for(lock, kIdleTime, [this] { return !jobs_.empty(); });
      --idle_;
      if (!work) return;
      Job = std::move(jobs_.front());
      jobs_.pop_front();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<bool()>> jobs_;
  size_t idle_ = 0;
  const size_t max_idle_ = std::max<size_t>(8, 2 * size_t(std::thread::hardware_concurrency()));
};

}  // namespace

TThread::TThread(bool CreateSuspended) : create_suspended_(CreateSuspended) {}

TThread::~TThread() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_ || finished_ || thread_id_ == std::this_thread::get_id()) return;
  terminated_ = true;
  done_.wait(lock, [this] { return finished_.load(); });
}

void TThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) throw EThread("Thread already started");
  started_ = true;
  try {
    ThreadPool::Get().Run([this] { return Run(); });
  } catch (...) {
    started_ = false;
    throw;
  }
}

void TThread::Resume() {
  if (!started_) Start();
}

bool TThread::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_id_ = std::this_thread::get_id();
    done_.notify_all();
  }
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
  kernel_tid_ = 0;  // before reading priority_applied_: see SetPriority
  const bool reusable = !priority_applied_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fatal_ = fatal;
    finished_ = true;
    done_.notify_all();
  }
  if (free_self) delete this;
  return reusable;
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
  if (thread_id_ == std::this_thread::get_id()) throw EThread("A thread cannot wait for itself");
  done_.wait(lock, [this] { return finished_.load(); });
  return return_value_;
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fatal_;
}

void TThread::SetPriority(TThreadPriority Value) {
  priority_ = Value;
  // Marked before the running thread is looked up, so that Run, clearing kernel_tid_ first,
  // cannot hand back to the pool an OS thread whose priority is being changed.
  priority_applied_ = true;
  if (const int tid = kernel_tid_) quor::SetThreadPriority(Value, tid);
}

std::thread::id TThread::ThreadID() const {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !started_ || finished_ || thread_id_ != std::thread::id(); });
  return thread_id_;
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
