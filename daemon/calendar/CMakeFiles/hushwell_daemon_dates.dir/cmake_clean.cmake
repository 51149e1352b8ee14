file(REMOVE_RECURSE
  "CMakeFiles/hushwell_daemon_dates.dir/dateArithmetic.cpp.o"
  "CMakeFiles/hushwell_daemon_dates.dir/dateArithmetic.cpp.o.d"
  "libhushwell_daemon_dates.a"
  "libhushwell_daemon_dates.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/hushwell_daemon_dates.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
