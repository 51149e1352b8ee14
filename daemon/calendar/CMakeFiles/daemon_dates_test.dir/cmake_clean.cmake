file(REMOVE_RECURSE
  "CMakeFiles/daemon_dates_test.dir/dateArithmetic_test.cpp.o"
  "CMakeFiles/daemon_dates_test.dir/dateArithmetic_test.cpp.o.d"
  "daemon_dates_test"
  "daemon_dates_test.pdb"
  "daemon_dates_test[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/daemon_dates_test.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
