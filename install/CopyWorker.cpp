/*
 * Runs tasks one at a time on a single thread that lives as long as the worker. m_mutex guards the
 * pending task, the busy flag and the ending flag. m_changed wakes Serve when a task arrives and
 * wakes Wait when a task finishes.
 */
#include "install/CopyWorker.h"

#include <system_error>
#include <utility>

CCopyWorker::~CCopyWorker() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_ending = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool CCopyWorker::Start(std::function<void()> task) {
  // Waiting first ensures a task still running or queued is never overwritten by the new one.
  Wait();
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread(&CCopyWorker::Serve, this);
    } catch (const std::system_error&) {
      return false;
    }
  }
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_task = std::move(task);
    m_busy = true;
  }
  m_changed.notify_all();
  return true;
}

void CCopyWorker::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_busy; });
}

void CCopyWorker::Serve() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_ending || m_task; });
    // This returns only when no task is waiting, so a task handed over before the destructor still
    // runs.
    if (!m_task) return;
    std::function<void()> task = std::move(m_task);
    m_task = nullptr;
    // The lock is released while the task runs, so Start and Wait are not blocked for its whole
    // length.
    lock.unlock();
    task();
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
  }
}
