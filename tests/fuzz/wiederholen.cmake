# The normal build replays every corpus kept in tests/fuzz/corpus through its
# fuzz target (the target's source linked with the program's libraries and a
# small driver instead of libFuzzer): test korpus_NAME per folder.
file(GLOB _korpora LIST_DIRECTORIES true ${CMAKE_CURRENT_LIST_DIR}/corpus/*)
foreach(k IN LISTS _korpora)
  get_filename_component(_n ${k} NAME)
  if(IS_DIRECTORY ${k} AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/fuzz_${_n}.cpp)
    add_executable(korpus_${_n} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${_n}.cpp ${CMAKE_CURRENT_LIST_DIR}/wiederholen.cpp)
    target_link_libraries(korpus_${_n} PRIVATE pelagor_all)
    set_target_properties(korpus_${_n} PROPERTIES AUTOMOC OFF)
    add_test(NAME korpus_${_n} COMMAND korpus_${_n} ${k})
    set_tests_properties(korpus_${_n} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endif()
endforeach()
