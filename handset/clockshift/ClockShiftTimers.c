// Preloaded ahead of libfaketime into every process of a handset run on a shifted clock
// (`handset run --at`).
//
// The handset's programs keep their monotonic clocks real (FAKETIME_DONT_FAKE_MONOTONIC: a
// monotonic clock shifted into the past would read negative). libfaketime 0.9.10 nevertheless
// moves the absolute deadline of every timerfd by the offset, whatever the timer's clock. The
// event loop's monotonic timers, among them the one the bus library arms to "fire at once" with
// the deadline {0, 1}, then fire a whole offset late or are refused. So timers of the monotonic
// and boot-time clocks go to the kernel untouched here, and only wall-clock timers pass on to
// libfaketime, which moves their deadlines as it must.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

typedef int (*SetTime)(int, int, const struct itimerspec*, struct itimerspec*);

// The clock of a timerfd, as the kernel reports it; -1 when it cannot tell.
static int timerClock(int fd) {
  char path[64];
  snprintf(path, sizeof path, "/proc/self/fdinfo/%d", fd);
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return -1;
  }
  char text[1024];
  ssize_t count = read(file, text, sizeof text - 1);
  close(file);
  if (count <= 0) {
    return -1;
  }
  text[count] = '\0';
  const char* line = strstr(text, "clockid:");
  return line != NULL ? atoi(line + strlen("clockid:")) : -1;
}

int timerfd_settime(int fd, int flags, const struct itimerspec* value, struct itimerspec* old) {
  int clock = timerClock(fd);
  if (clock == CLOCK_MONOTONIC || clock == CLOCK_BOOTTIME || clock == CLOCK_BOOTTIME_ALARM) {
    return (int)syscall(SYS_timerfd_settime, fd, flags, value, old);
  }
  static SetTime next = NULL;
  if (next == NULL) {
    next = (SetTime)dlsym(RTLD_NEXT, "timerfd_settime");
  }
  if (next == NULL) {
    return (int)syscall(SYS_timerfd_settime, fd, flags, value, old);
  }
  return next(fd, flags, value, old);
}
