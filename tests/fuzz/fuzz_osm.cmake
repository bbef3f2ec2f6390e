# libFuzzer target of the OSM converter and cache readers (included from the
# fuzz folder's CMakeLists.txt; needs clang and -DPELAGOR_FUZZ=ON):
#   cmake --build build-fuzz --target fuzz_osm
#   build-fuzz/tests/fuzz/fuzz_osm -max_len=65536 -dict=tests/fuzz/osm.dict build-fuzz/tests/fuzz/corpus_osm
set(_osm_san -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
set(_osm_san_lib -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -fsanitize=fuzzer-no-link)
file(GLOB _osm_src ${CMAKE_SOURCE_DIR}/osm/osm*.cpp)
list(FILTER _osm_src EXCLUDE REGEX "osm(a)?form\\.cpp$")
add_library(fuzz_osm_kern STATIC ${_osm_src}
  ${CMAKE_SOURCE_DIR}/platform/zahlen.cpp
  ${CMAKE_SOURCE_DIR}/platform/ordner.cpp)
target_compile_options(fuzz_osm_kern PRIVATE ${_osm_san_lib})
target_link_libraries(fuzz_osm_kern PUBLIC Qt6::Core ZLIB::ZLIB)
set_target_properties(fuzz_osm_kern PROPERTIES AUTOMOC OFF)

add_executable(fuzz_osm fuzz_osm.cpp)
target_compile_options(fuzz_osm PRIVATE ${_osm_san})
target_link_options(fuzz_osm PRIVATE ${_osm_san})
target_link_libraries(fuzz_osm PRIVATE fuzz_osm_kern Qt6::Core)
set_target_properties(fuzz_osm PROPERTIES AUTOMOC OFF)

set(_osm_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_osm)
file(MAKE_DIRECTORY ${_osm_corpus})
file(GLOB _osm_seeds ${CMAKE_SOURCE_DIR}/tests/data/osm/*.osm)
foreach(s IN LISTS _osm_seeds)
  get_filename_component(_n ${s} NAME)
  file(READ ${s} _inhalt)
  file(WRITE ${_osm_corpus}/${_n} "0${_inhalt}")
endforeach()
