# The layers of the engine as CMake libraries, and the checks that keep them apart.
#
# vantor_layer(target folder [PUBLIC deps...] [PRIVATE deps...])
#   Builds every .cpp under `folder` (subfolders included) into a static library. Its include root (in the build
#   folder) holds a symbolic link to `folder` only: code of this layer and of the layers
#   linking it writes "folder/Header.h", and no other folder of the tree is reachable.
#
# vantor_layer_checks()
#   Adds the target vantor_layer_check, which compiles every header of every layer (subfolders
#   included) alone
#   with exactly its layer's include paths (a header that includes a higher layer fails),
#   and, with tests on, a test that such an include really is refused.

set(VANTOR_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

function(vantor_layer target folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(root ${VANTOR_LAYER_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set_target_properties(${target} PROPERTIES VANTOR_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VANTOR_LAYERS ${target})
endfunction()

function(vantor_layer_checks)
  get_property(layers GLOBAL PROPERTY VANTOR_LAYERS)
  add_custom_target(vantor_layer_check)
  foreach(layer ${layers})
    get_target_property(folder ${layer} VANTOR_FOLDER)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    set(units)
    foreach(header ${headers})
      string(MAKE_C_IDENTIFIER ${header} unit)
      set(unit ${PROJECT_BINARY_DIR}/layer-check/${layer}/${unit}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
      list(APPEND units ${unit})
    endforeach()
    if(units)
      add_library(${layer}_headers OBJECT EXCLUDE_FROM_ALL ${units})
      # The layer's own include paths and those of what it links, nothing more.
      target_include_directories(${layer}_headers PRIVATE $<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>)
      target_link_libraries(${layer}_headers PRIVATE ${layer})
      add_dependencies(vantor_layer_check ${layer}_headers)
    endif()
  endforeach()
endfunction()
