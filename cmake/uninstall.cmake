# Removes what `cmake --install` put in place, as the install's manifest lists it, and the
# show's own data folder once it is empty. DESTDIR is honoured as the install honoured it.
#
#     cmake -DMANIFEST=install_manifest.txt -DDATA_FOLDER=/usr/local/share/games/morlet4 -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing was installed from this build: ${MANIFEST} is missing")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()
set(folder "$ENV{DESTDIR}${DATA_FOLDER}")
file(GLOB left "${folder}/*")
if(IS_DIRECTORY "${folder}" AND NOT left)
  message(STATUS "Removing ${folder}")
  file(REMOVE_RECURSE "${folder}")
endif()
