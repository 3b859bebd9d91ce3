# The balance simulator's tests (included by tests/CMakeLists.txt): a few seconds in all.
if(TARGET lifter-sim)
  foreach(case repeatable bad-tables steady)
    add_test(NAME lifter_sim_${case}
      COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:lifter-sim> -DCONTENT=${CMAKE_SOURCE_DIR}/content
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sim-${case} -DCASE=${case} -P ${CMAKE_SOURCE_DIR}/tools/sim/SimCheck.cmake)
    set_tests_properties(lifter_sim_${case} PROPERTIES TIMEOUT 60 LABELS sim)
  endforeach()
endif()
