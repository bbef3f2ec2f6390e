# libFuzzer target of the OSM converter and cache readers (included from the
# fuzz folder's CMakeLists.txt; needs clang and -DPELAGOR_FUZZ=ON):
#   cmake --build build-fuzz --target fuzz_osm
#   build-fuzz/tests/fuzz/fuzz_osm -max_len=65536 -dict=tests/fuzz/osm.dict build-fuzz/tests/fuzz/corpus_osm
file(GLOB _osm_src ${CMAKE_SOURCE_DIR}/osm/osm*.cpp)
# the converter and readers only: no windows, no drawing
list(FILTER _osm_src EXCLUDE REGEX "osm(a?form|zeichnen|treffer|symbole)\\.cpp$")
set(_c ${CMAKE_SOURCE_DIR}/coords)
pelagor_fuzz(osm
  SOURCES ${_osm_src} ${_c}/geostring.cpp ${_c}/wertetexte.cpp ${_c}/einheiten.cpp ${_c}/xmldatei.cpp
          ${_c}/utm.cpp ${_c}/mgrs.cpp ${CMAKE_SOURCE_DIR}/platform/zahlen.cpp
          ${CMAKE_SOURCE_DIR}/platform/ordner.cpp ${CMAKE_SOURCE_DIR}/platform/cp1252.cpp
  LIBS ZLIB::ZLIB)

# Each seed starts with the byte that chooses what the target reads.
set(_osm_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_osm)
file(MAKE_DIRECTORY ${_osm_corpus})
file(GLOB _osm_seeds ${CMAKE_SOURCE_DIR}/tests/data/osm/*.osm)
foreach(s IN LISTS _osm_seeds)
  get_filename_component(_n ${s} NAME)
  file(READ ${s} _inhalt)
  file(WRITE ${_osm_corpus}/${_n} "0${_inhalt}")
endforeach()
