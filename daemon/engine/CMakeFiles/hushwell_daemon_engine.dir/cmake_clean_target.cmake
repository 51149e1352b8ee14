file(REMOVE_RECURSE
  "libhushwell_daemon_engine.a"
)
