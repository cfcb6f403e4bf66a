// A thread kept for the whole run that carries out one task at a time for
// its owner. Under Wine, starting and ending a thread takes about a
// millisecond, which a thread per firmware image paid on every copy.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CCopyWorker {
 public:
  CCopyWorker() = default;
  // Ends the thread once its task is done.
  ~CCopyWorker();
  CCopyWorker(const CCopyWorker&) = delete;
  CCopyWorker& operator=(const CCopyWorker&) = delete;

  // Runs task on the worker's thread, started on first use: false when no
  // thread could be started, and the caller runs the task itself. A task that
  // throws ends the program, as an exception in any thread does.
  bool Start(std::function<void()> task);
  // Returns once the task started last has finished.
  void Wait();

 private:
  void Serve();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_task;  // waiting to be run; empty when none
  bool m_busy = false;           // a task was given and has not finished
  bool m_ending = false;
  std::thread m_thread;
};
