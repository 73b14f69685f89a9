# Box2D. The game links Debian's box2d source package with the project's own patches (patches/box2d;
# patches/box2d/README.md tells what each does), built here with the build's own flags so the
# sanitizer builds check the patched code too. One way of building a box2d tree serves every build:
# the native game below, and the browser's library (scripts/build-box2d-web includes this file with
# BRIMFUL_BOX2D_TREE set, for the patched tree or for Debian's as packaged).

# One box2d source tree in Debian's layout (include/, src/) as a static library.
function(brimful_box2d_library name tree)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${tree}/src/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${tree}/include PRIVATE ${tree}/src)
  set_target_properties(${name} PROPERTIES CXX_STANDARD 11 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
endfunction()

if(BRIMFUL_BOX2D_TREE)
  # Built on its own (scripts/build-box2d-web): the tree as libbox2d.a, installed with its headers.
  brimful_box2d_library(box2d ${BRIMFUL_BOX2D_TREE})
  install(TARGETS box2d ARCHIVE DESTINATION lib)
  install(DIRECTORY ${BRIMFUL_BOX2D_TREE}/include/ DESTINATION include)
  return()
endif()

# Debian's shared library, the yardstick of the reference program and the benchmarks' twins.
find_package(box2d REQUIRED)

# The patched tree under build/, made from the Debian source that scripts/setup stored on this machine.
# Preparing it needs no network and no root; when the stored source is missing it fails in one line
# naming scripts/setup.
file(GLOB BRIMFUL_BOX2D_PATCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/patches/box2d/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIMFUL_BOX2D_PATCHES}
                                                                ${CMAKE_SOURCE_DIR}/scripts/box2d-source)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/box2d-source RESULT_VARIABLE box2d_status
                OUTPUT_VARIABLE box2d_tree ERROR_VARIABLE box2d_error OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT box2d_status EQUAL 0 OR NOT EXISTS ${box2d_tree}/src/dynamics/b2_world.cpp)
  if(NOT box2d_error)
    set(box2d_error "scripts/box2d-source prepared no Box2D tree: run scripts/setup")
  endif()
  # Led by a space, CMake prints the line as it is instead of wrapping it.
  message(FATAL_ERROR " ${box2d_error}")
endif()
# Configure again, and so rebuild, when the prepared tree is replaced (a patch changed).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${box2d_tree}/.brimful-stamp)
brimful_box2d_library(brimful_box2d ${box2d_tree})

# What the engine links. The patched build, unless the executable being linked says
# BRIMFUL_BOX2D=debian: then Debian's shared library stands in for it throughout that executable's
# link, and the patched build is not on its link line at all.
add_library(brimful_box2d_choice INTERFACE)
target_link_libraries(brimful_box2d_choice
                      INTERFACE $<IF:$<STREQUAL:$<TARGET_PROPERTY:BRIMFUL_BOX2D>,debian>,box2d::box2d,brimful_box2d>)
add_library(brimful::box2d ALIAS brimful_box2d_choice)
