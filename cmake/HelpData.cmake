# brimful_help_data(TARGET CONTENT_DIR): adds the baked help with levels (cmake/BakeHelpData.cmake)
# to TARGET's sources, written again when a solution or the par table changes.
function(brimful_help_data target content)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/HelpData.cpp)
  file(GLOB inputs CONFIGURE_DEPENDS ${content}/solutions/level-*.json ${content}/par.json)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DCONTENT=${content} -DOUT=${out} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BakeHelpData.cmake
    DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BakeHelpData.cmake
    COMMENT "Baking the hints and the par table" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
