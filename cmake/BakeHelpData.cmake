# Writes the C++ source that ships the game's help with a level: the lines of each level's stored
# solution (content/solutions/level-NN.json), which the hints show, encoded so that the packaged
# game holds no readable copy of them, and the par table (content/par.json) as it is.
#   cmake -DCONTENT=DIR -DOUT=FILE -P BakeHelpData.cmake
# The encoding is HintBook's: text "N:x1 y1 x2 y2;...\n" a level, each byte XOR a running key.
cmake_minimum_required(VERSION 3.25)

file(GLOB candidates "${CONTENT}/solutions/level-*.json")
list(SORT candidates)
set(plain "")
foreach(file IN LISTS candidates)
  get_filename_component(name "${file}" NAME)
  if(NOT name MATCHES "^level-0*([0-9]+)\\.json$")
    continue() # another solution of a level (level-06-3stars.json): the hints follow the first
  endif()
  set(number "${CMAKE_MATCH_1}")
  file(READ "${file}" json)
  string(JSON steps GET "${json}" steps)
  string(JSON count LENGTH "${steps}")
  set(lines "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON stroke ERROR_VARIABLE missing GET "${steps}" ${i} stroke)
      if(missing)
        continue()
      endif()
      string(JSON points LENGTH "${stroke}")
      math(EXPR end "${points} - 1")
      string(JSON x1 GET "${stroke}" 0 0)
      string(JSON y1 GET "${stroke}" 0 1)
      string(JSON x2 GET "${stroke}" ${end} 0)
      string(JSON y2 GET "${stroke}" ${end} 1)
      if(NOT lines STREQUAL "")
        string(APPEND lines ";")
      endif()
      string(APPEND lines "${x1} ${y1} ${x2} ${y2}")
    endforeach()
  endif()
  string(APPEND plain "${number}:${lines}\n")
endforeach()

string(HEX "${plain}" hex)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
set(bytes "")
set(key 91)
if(size GREATER 0)
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last})
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR byte "0x${pair} ^ ${key}")
    math(EXPR key "(${key} * 73 + 41) % 251")
    string(APPEND bytes "${byte},")
    math(EXPR column "${i} % 24")
    if(column EQUAL 23)
      string(APPEND bytes "\n")
    endif()
  endforeach()
endif()

set(par "{}")
if(EXISTS "${CONTENT}/par.json")
  file(READ "${CONTENT}/par.json" par)
endif()

set(text "// Written by cmake/BakeHelpData.cmake from the content; do not edit.
#include <cstddef>
#include <string_view>

namespace brimful {
extern const unsigned char kHintBookBytes[];
extern const std::size_t kHintBookSize;
extern const std::string_view kParTableText;
const unsigned char kHintBookBytes[] = {${bytes}0};
const std::size_t kHintBookSize = ${size};
const std::string_view kParTableText = R\"brimful-par(${par})brimful-par\";
} // namespace brimful
")
# Written only when it changes, so a rebuild of the content leaves the game's objects alone.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
