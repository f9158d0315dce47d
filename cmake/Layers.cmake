# The layers of the game as targets that the compiler holds to their
# dependencies.
#
#   korvane_layer(NAME SOURCES file... [USES target...] [HEADERS file...]
#                 [LIBRARIES target...])
#
# makes the static library NAME of the SOURCES, linked to what it USES and to
# the LIBRARIES. Includes are root-relative ("world/World.h"), but no target
# of a layer sees the source root: each has an include root of its own,
# build/layers/NAME, which holds a link to its own directory only (or to the
# HEADERS named, where the directory holds more than the target). The roots
# of what it USES come with those targets, and theirs with theirs; so a file
# of the layer finds the headers of its own layer and of the layers below it,
# and an include of any other is "No such file or directory".
#
# Each header of the layer is also compiled on its own, as a file that
# includes only it (the target NAME_headers), so a header that reaches for a
# layer it may not use fails even where no source of its own includes it.
# A path relative to the including file ("../view/Canvas.h") would get past
# the roots; configuring refuses one in any file of a layer.
function(korvane_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "SOURCES;USES;HEADERS;LIBRARIES")
  list(GET L_SOURCES 0 first)
  get_filename_component(dir ${first} DIRECTORY)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})

  # Only links are ever removed here (never what a link points to), so that
  # a root matches the list it was made from.
  if(L_HEADERS)
    set(headers ${L_HEADERS})
    file(MAKE_DIRECTORY ${root}/${dir})
    file(GLOB present LIST_DIRECTORIES true ${root}/${dir}/*)
    foreach(path IN LISTS present)
      file(RELATIVE_PATH rel ${root} ${path})
      if(IS_SYMLINK ${path} AND NOT rel IN_LIST headers)
        file(REMOVE ${path})
      endif()
    endforeach()
    foreach(header IN LISTS headers)
      get_filename_component(parent ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      if(NOT IS_SYMLINK ${root}/${header})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
      endif()
    endforeach()
  else()
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    get_filename_component(parent ${root}/${dir} DIRECTORY)  # a layer in a subdirectory
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endif()

  foreach(file IN LISTS L_SOURCES headers)
    file(STRINGS ${CMAKE_SOURCE_DIR}/${file} relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
    if(relative)
      message(FATAL_ERROR "${file}: ${relative}\n"
                          "Includes are root-relative, as \"world/World.h\", never relative to the file.")
    endif()
  endforeach()

  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_USES} ${L_LIBRARIES})

  set(checks)
  foreach(header IN LISTS headers)
    set(check ${CMAKE_BINARY_DIR}/header-checks/${name}/${header}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(${name}_headers OBJECT ${checks})
    target_link_libraries(${name}_headers PRIVATE ${name})
  endif()
endfunction()
