# The data files the show reads, from its one list (show/assets.def): sets `pictures` to the
# picture files' names and `music` to the music file's name, in the caller's scope.
function(morlet4_asset_files pictures music)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/show/assets.def)
  file(STRINGS ${CMAKE_SOURCE_DIR}/show/assets.def lines REGEX "^MORLET4_PICTURE\\(")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^MORLET4_PICTURE\\(\"([^\"]+)\".*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  file(STRINGS ${CMAKE_SOURCE_DIR}/show/assets.def line REGEX "^MORLET4_MUSIC\\(")
  string(REGEX REPLACE "^MORLET4_MUSIC\\(\"([^\"]+)\".*" "\\1" name "${line}")
  set(${pictures} ${names} PARENT_SCOPE)
  set(${music} ${name} PARENT_SCOPE)
endfunction()

# The name of the picture file that fills the given layer (logoLayer, picKitt, ...).
function(morlet4_picture_of layer picture)
  file(STRINGS ${CMAKE_SOURCE_DIR}/show/assets.def line REGEX "^MORLET4_PICTURE\\(\"[^\"]+\", ${layer},")
  string(REGEX REPLACE "^MORLET4_PICTURE\\(\"([^\"]+)\".*" "\\1" name "${line}")
  set(${picture} ${name} PARENT_SCOPE)
endfunction()
