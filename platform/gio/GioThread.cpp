#include "platform/gio/GioThread.h"

#include <future>
#include <thread>

#include <glib.h>

namespace platform {
namespace {

struct Job {
  const std::function<void()>* work;
  std::promise<void> done;
};

gboolean runJob(gpointer data) {
  auto* job = static_cast<Job*>(data);
  (*job->work)();
  job->done.set_value();
  return G_SOURCE_REMOVE;
}

// An idle source always runs on the thread that iterates the context, unlike
// g_main_context_invoke, which runs the work on the caller's thread while the loop is not yet
// running: GIO objects would then be made on the wrong thread.
void runOnContext(const std::function<void()>& work) {
  Job job{&work, {}};
  std::future<void> done = job.done.get_future();
  GSource* source = g_idle_source_new();
  g_source_set_callback(source, runJob, &job, nullptr);
  (void)g_source_attach(source, nullptr);
  g_source_unref(source);
  done.wait();
}

}  // namespace

struct GioThread::State {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread thread;
};

GioThread::GioThread() : state_(std::make_unique<State>()) {
  GMainLoop* loop = state_->loop;
  state_->thread = std::thread([loop] { g_main_loop_run(loop); });
}

GioThread::~GioThread() {
  // Quitting through the context, not directly: a quit that came before the loop started
  // running would be lost and the join would wait for ever.
  GMainLoop* loop = state_->loop;
  runOnContext([loop] { g_main_loop_quit(loop); });
  state_->thread.join();
  g_main_loop_unref(loop);
}

void GioThread::run(const std::function<void()>& work) { runOnContext(work); }

}  // namespace platform
