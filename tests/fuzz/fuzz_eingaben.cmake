# libFuzzer targets of the position feed and of the program's own record
# files (included from the fuzz folder's CMakeLists.txt; needs clang and
# -DPELAGOR_FUZZ=ON):
#   cmake --build build-fuzz --target fuzz_nmea fuzz_dateien
#   build-fuzz/tests/fuzz/fuzz_nmea -max_len=512 -timeout=30 build-fuzz/tests/fuzz/corpus_nmea
#   build-fuzz/tests/fuzz/fuzz_dateien -max_len=2048 build-fuzz/tests/fuzz/corpus_dateien
# Seeds: the small corpora in tests/fuzz/corpus (see its README.md) and the
# shared NMEA logs.

# NMEA sentence parser, fixed-column lines, line assembler and datagram splitter.
pelagor_fuzz(nmea
  SOURCES ${_src}/navigation/nmeaparser.cpp ${_src}/navigation/ais.cpp ${_src}/mapview/schiffzustand.cpp
          ${_src}/navigation/navanzeige.cpp ${_src}/navigation/navtexte.cpp ${_src}/navigation/zeilen.cpp
          ${_src}/coords/geostring.cpp ${_src}/coords/wertetexte.cpp ${_src}/coords/einheiten.cpp
          ${_src}/coords/utm.cpp ${_src}/coords/mgrs.cpp
          ${_src}/platform/zahlen.cpp ${_src}/platform/cp1252.cpp ${_src}/platform/ressourcen.cpp
  LIBS Qt6::Widgets Qt6::Multimedia
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/nmea/* ${_daten}/nmea/gpsd/*.log)

# Readers of the working files (waypoint and track records) and of the weather
# report files.
pelagor_fuzz(dateien
  SOURCES ${_src}/project/datensaetze.cpp ${_src}/weather/wetterdateien.cpp ${_src}/weather/kalender.cpp
          ${_src}/coords/wertetexte.cpp ${_src}/coords/einheiten.cpp
          ${_src}/platform/ordner.cpp ${_src}/platform/zahlen.cpp ${_src}/platform/cp1252.cpp
          ${_src}/platform/datumzeit.cpp
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/dateien/*)
# the folder look-up names the source tree, as in the main build
target_compile_definitions(fuzz_dateien_kern PRIVATE PELAGOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
