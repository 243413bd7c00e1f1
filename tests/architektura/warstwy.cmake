# The libraries' folders in layers, lowest first: a file may include a header of its own folder or of
# a folder below its own, never one above it (no arrow back up, hence no circle), and the core never
# includes the engine. Run: cmake -DZRODLA=<src> -P warstwy.cmake
cmake_minimum_required(VERSION 3.21)

set(WARSTWY
  core/narzedzia core/ustawienia core/rekordy core/mapa core/zdarzenia core/raport core/proces
  silnik/baza silnik/straz silnik/odczyt silnik/sekcje silnik/przebieg silnik/proces_potomny)

set(bledy "")
set(poziom 0)
foreach(folder ${WARSTWY})
  get_filename_component(nazwa ${folder} NAME)
  set(POZIOM_${nazwa} ${poziom})
  math(EXPR poziom "${poziom} + 1")
endforeach()

foreach(folder ${WARSTWY})
  get_filename_component(nazwa ${folder} NAME)
  file(GLOB pliki ${ZRODLA}/${folder}/*.h ${ZRODLA}/${folder}/*.cpp)
  if(NOT pliki)
    list(APPEND bledy "${folder}: no sources (is the list of layers out of date?)")
  endif()
  foreach(plik ${pliki})
    file(STRINGS ${plik} dolaczenia REGEX "^#include \"[a-z_]+/")
    foreach(d ${dolaczenia})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" cel "${d}")
      if(NOT DEFINED POZIOM_${cel})
        list(APPEND bledy "${plik}: ${d} (a folder outside the layers)")
      elseif(POZIOM_${cel} GREATER POZIOM_${nazwa})
        list(APPEND bledy "${plik}: ${d} (${nazwa} is below ${cel})")
      endif()
    endforeach()
  endforeach()
endforeach()

# Everything in the libraries' folders is in a layer.
file(GLOB foldery LIST_DIRECTORIES true ${ZRODLA}/core/* ${ZRODLA}/silnik/*)
foreach(f ${foldery})
  if(IS_DIRECTORY ${f})
    file(RELATIVE_PATH wzgledna ${ZRODLA} ${f})
    if(NOT wzgledna IN_LIST WARSTWY)
      list(APPEND bledy "${wzgledna}: a folder without a layer")
    endif()
  endif()
endforeach()

if(bledy)
  list(JOIN bledy "\n  " tekst)
  message(FATAL_ERROR "Includes against the layers:\n  ${tekst}")
endif()
message(STATUS "Layers kept: ${WARSTWY}")
