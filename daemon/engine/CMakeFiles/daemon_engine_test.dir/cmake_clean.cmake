file(REMOVE_RECURSE
  "CMakeFiles/daemon_engine_test.dir/customSchedules_test.cpp.o"
  "CMakeFiles/daemon_engine_test.dir/customSchedules_test.cpp.o.d"
  "CMakeFiles/daemon_engine_test.dir/scheduleInfo_test.cpp.o"
  "CMakeFiles/daemon_engine_test.dir/scheduleInfo_test.cpp.o.d"
  "CMakeFiles/daemon_engine_test.dir/scheduler_test.cpp.o"
  "CMakeFiles/daemon_engine_test.dir/scheduler_test.cpp.o.d"
  "daemon_engine_test"
  "daemon_engine_test.pdb"
  "daemon_engine_test[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/daemon_engine_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
