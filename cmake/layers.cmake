# The libraries of src/, one per layer, as src/layers.txt names them: qp_platform,
# qp_platform_headless, qp_platform_sdl, qp_game, qp_scene, qp_app. Sources are picked up per
# folder, so a new file needs no edit here; a new folder needs its line in src/layers.txt.
#
# A layer's headers are reachable only through an include root of its own in the build folder
# (layers/LAYER/FOLDER/NAME.hpp, a link to src/FOLDER/NAME.hpp), and a library gets the roots of
# the layers it links to and no others. So "platform/engine.hpp" works everywhere, while
# "flow/ui_manager.hpp" in the platform layer finds no file and does not compile. The roots hold
# links to single headers rather than to folders: platform/ has platform/sdl/ and
# platform/headless/ inside it, which are layers of their own.

set(qp_layers_file ${CMAKE_CURRENT_SOURCE_DIR}/src/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qp_layers_file})

# Reads the folder lines into qp_layer_names, qp_layer_<layer>_folders,
# qp_folder_layer_<folder> (slashes as underscores) and qp_folder_includes_<folder>.
function(qp_read_layers)
  file(STRINGS ${qp_layers_file} lines REGEX "^[a-z]")
  set(layers)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields layer folder)
    string(REPLACE "/" "_" key ${folder})
    list(APPEND layers ${layer})
    list(APPEND qp_layer_${layer}_folders ${folder})
    set(qp_layer_${layer}_folders ${qp_layer_${layer}_folders} PARENT_SCOPE)
    set(qp_folder_layer_${key} ${layer} PARENT_SCOPE)
    set(qp_folder_includes_${key} ${fields} PARENT_SCOPE)
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set(qp_layer_names ${layers} PARENT_SCOPE)
endfunction()

# A folder of src/ with code and no line would be built into nothing.
function(qp_check_every_folder_has_a_layer)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/src
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.hpp)
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE "/" "_" key "${folder}")
    if(NOT DEFINED qp_folder_layer_${key})
      message(FATAL_ERROR "src/${file}: its folder \"${folder}\" has no line in src/layers.txt")
    endif()
  endforeach()
endfunction()

function(qp_make_include_root layer)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer})
  # Removes the links only, never what they point to; a header gone from src/ goes from here.
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS qp_layer_${layer}_folders)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/*.hpp)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# The layers this layer's folders include, its own left out.
function(qp_layers_below layer out)
  set(below)
  foreach(folder IN LISTS qp_layer_${layer}_folders)
    string(REPLACE "/" "_" key ${folder})
    foreach(included IN LISTS qp_folder_includes_${key})
      string(REPLACE "/" "_" included_key ${included})
      set(included_layer ${qp_folder_layer_${included_key}})
      if(NOT included_layer)
        message(FATAL_ERROR "src/layers.txt: ${folder} includes \"${included}\", which has no line")
      endif()
      if(NOT included_layer STREQUAL layer)
        list(APPEND below qp_${included_layer})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(qp_add_layer layer)
  set(srcs)
  foreach(folder IN LISTS qp_layer_${layer}_folders)
    file(GLOB folder_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND srcs ${folder_srcs})
  endforeach()
  # main.cpp is the executable's, not the library's.
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT srcs)
    # A layer with no code yet still has to exist for the layers above it to link.
    set(srcs ${CMAKE_CURRENT_SOURCE_DIR}/cmake/empty_layer.cpp)
  endif()
  qp_make_include_root(${layer})
  qp_layers_below(${layer} below)
  add_library(qp_${layer} STATIC ${srcs})
  target_include_directories(qp_${layer} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer})
  target_link_libraries(qp_${layer} PUBLIC ${below} PRIVATE qp_warnings)
endfunction()

qp_read_layers()
qp_check_every_folder_has_a_layer()
foreach(layer IN LISTS qp_layer_names)
  qp_add_layer(${layer})
endforeach()
