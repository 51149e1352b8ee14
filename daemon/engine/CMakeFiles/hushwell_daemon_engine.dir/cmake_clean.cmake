file(REMOVE_RECURSE
  "CMakeFiles/hushwell_daemon_engine.dir/BaseEvent.cpp.o"
  "CMakeFiles/hushwell_daemon_engine.dir/BaseEvent.cpp.o.d"
  "CMakeFiles/hushwell_daemon_engine.dir/customSchedules.cpp.o"
  "CMakeFiles/hushwell_daemon_engine.dir/customSchedules.cpp.o.d"
  "CMakeFiles/hushwell_daemon_engine.dir/scheduleInfo.cpp.o"
  "CMakeFiles/hushwell_daemon_engine.dir/scheduleInfo.cpp.o.d"
  "CMakeFiles/hushwell_daemon_engine.dir/scheduler.cpp.o"
  "CMakeFiles/hushwell_daemon_engine.dir/scheduler.cpp.o.d"
  "libhushwell_daemon_engine.a"
  "libhushwell_daemon_engine.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/hushwell_daemon_engine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
