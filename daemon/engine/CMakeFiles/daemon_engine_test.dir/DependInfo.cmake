
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/daemon/engine/customSchedules_test.cpp" "daemon/engine/CMakeFiles/daemon_engine_test.dir/customSchedules_test.cpp.o" "gcc" "daemon/engine/CMakeFiles/daemon_engine_test.dir/customSchedules_test.cpp.o.d"
  "/work/main/daemon/engine/scheduleInfo_test.cpp" "daemon/engine/CMakeFiles/daemon_engine_test.dir/scheduleInfo_test.cpp.o" "gcc" "daemon/engine/CMakeFiles/daemon_engine_test.dir/scheduleInfo_test.cpp.o.d"
  "/work/main/daemon/engine/scheduler_test.cpp" "daemon/engine/CMakeFiles/daemon_engine_test.dir/scheduler_test.cpp.o" "gcc" "daemon/engine/CMakeFiles/daemon_engine_test.dir/scheduler_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/daemon/engine/CMakeFiles/hushwell_daemon_engine.dir/DependInfo.cmake"
  "/work/main/daemon/calendar/CMakeFiles/hushwell_daemon_dates.dir/DependInfo.cmake"
  "/work/main/daemon/profiles/CMakeFiles/hushwell_daemon_profiles.dir/DependInfo.cmake"
  "/work/main/daemon/runtime/CMakeFiles/hushwell_daemon_runtime.dir/DependInfo.cmake"
  "/work/main/platform/CMakeFiles/hushwell_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
