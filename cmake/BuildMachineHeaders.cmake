# CLI11 and nlohmann-json consist of headers only, the same for every target. A cross build for a
# system that has no packages of them (MinGW-w64) takes the build machine's headers: each header
# folder is linked into a folder of its own, so that no other header of the build machine comes
# onto the target's include path.
function(emission_build_machine_headers target header)
  find_path(${target}_headers NAMES ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  string(REGEX REPLACE "/.*" "" folder ${header})
  set(root ${CMAKE_BINARY_DIR}/build-machine-headers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${${target}_headers}/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root})
endfunction()
