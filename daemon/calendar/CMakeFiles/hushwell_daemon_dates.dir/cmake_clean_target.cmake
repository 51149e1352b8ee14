file(REMOVE_RECURSE
  "libhushwell_daemon_dates.a"
)
