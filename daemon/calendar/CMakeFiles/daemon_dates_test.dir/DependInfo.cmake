
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/daemon/calendar/dateArithmetic_test.cpp" "daemon/calendar/CMakeFiles/daemon_dates_test.dir/dateArithmetic_test.cpp.o" "gcc" "daemon/calendar/CMakeFiles/daemon_dates_test.dir/dateArithmetic_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/daemon/calendar/CMakeFiles/hushwell_daemon_dates.dir/DependInfo.cmake"
  "/work/main/daemon/runtime/CMakeFiles/hushwell_daemon_runtime.dir/DependInfo.cmake"
  "/work/main/platform/CMakeFiles/hushwell_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
