# Box2D. The game links Debian's box2d source package with the project's own patches (patches/box2d,
# prepared by scripts/box2d-source under build/), built here with the preset's flags so the sanitizer
# builds check the patched code too. It compiles against Debian's packaged headers, which the script
# checks are the same as the source tree's. Debian's shared library stays available as box2d::box2d
# for the reference program in tools/box2d-reference.
find_package(box2d REQUIRED)

file(GLOB BRIMFUL_BOX2D_PATCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/patches/box2d/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIMFUL_BOX2D_PATCHES}
                                                                ${CMAKE_SOURCE_DIR}/scripts/box2d-source)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/box2d-source RESULT_VARIABLE box2d_status
                OUTPUT_VARIABLE BRIMFUL_BOX2D_TREE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT box2d_status EQUAL 0 OR NOT EXISTS ${BRIMFUL_BOX2D_TREE}/src/dynamics/b2_world.cpp)
  message(FATAL_ERROR "scripts/box2d-source could not prepare the patched Box2D source (see above)")
endif()
# Rebuild when the prepared tree is replaced (a patch changed).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIMFUL_BOX2D_TREE}/.brimful-stamp)

file(GLOB_RECURSE BRIMFUL_BOX2D_SOURCES ${BRIMFUL_BOX2D_TREE}/src/*.cpp)
add_library(brimful_box2d STATIC ${BRIMFUL_BOX2D_SOURCES})
get_target_property(BRIMFUL_BOX2D_HEADERS box2d::box2d INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(brimful_box2d PUBLIC ${BRIMFUL_BOX2D_HEADERS} PRIVATE ${BRIMFUL_BOX2D_TREE}/src)
set_target_properties(brimful_box2d PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF)
add_library(brimful::box2d ALIAS brimful_box2d)
