# The GL renderer's shaders live in src/platform/gl/shaders/*.glsl and are compiled into it: this writes
# them as C++ string constants into GlShaders.h at build time, for the desktop and the web builds alike.
#
#   include(cmake/EmbedShaders.cmake)
#   brimful_embed_shaders(TARGET)   # TARGET includes "platform/gl/GlShaders.h"
#
# A file NAME.KIND.glsl becomes brimful::shaders::kNameKind ("bake-main.frag.glsl": kBakeMainFrag).
# Run as a script (cmake -DDIR=shaders -DOUT=header -P EmbedShaders.cmake) it writes the header.

if(CMAKE_SCRIPT_MODE_FILE)
  set(text "#pragma once\n\n// Made from src/platform/gl/shaders/*.glsl by cmake/EmbedShaders.cmake; edit those.\n\n")
  string(APPEND text "namespace brimful::shaders {\n")
  file(GLOB sources ${DIR}/*.glsl)
  list(SORT sources)
  foreach(source ${sources})
    get_filename_component(file ${source} NAME)
    string(REGEX REPLACE "\\.glsl$" "" stem ${file})
    string(REGEX REPLACE "[-.]" ";" words ${stem})
    set(name "k")
    foreach(word ${words})
      string(SUBSTRING ${word} 0 1 first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(TOUPPER ${first} first)
      string(APPEND name ${first}${rest})
    endforeach()
    file(READ ${source} glsl)
    if(glsl MATCHES "\\)glsl\"")
      message(FATAL_ERROR "${source} holds the raw string's end, )glsl\"")
    endif()
    string(APPEND text "\ninline constexpr char ${name}[] = R\"glsl(${glsl})glsl\";\n")
  endforeach()
  string(APPEND text "\n} // namespace brimful::shaders\n")
  file(WRITE ${OUT}.new "${text}")
  file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.new)
  return()
endif()

set(BRIMFUL_EMBED_SHADERS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
get_filename_component(BRIMFUL_SHADERS_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform/gl/shaders ABSOLUTE)

function(brimful_embed_shaders target)
  file(GLOB sources CONFIGURE_DEPENDS ${BRIMFUL_SHADERS_DIR}/*.glsl)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated-shaders)
  set(header ${dir}/platform/gl/GlShaders.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platform/gl
    COMMAND ${CMAKE_COMMAND} -DDIR=${BRIMFUL_SHADERS_DIR} -DOUT=${header} -P ${BRIMFUL_EMBED_SHADERS_SCRIPT}
    DEPENDS ${sources} ${BRIMFUL_EMBED_SHADERS_SCRIPT}
    COMMENT "Embedding the GL shaders" VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
