# `cmake --install` of the build into a fresh prefix puts every file of the
# package where the program and the desktop find it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(file bin/karvel bin/karvel-cli bin/Formex.exe share/applications/karvel.desktop share/pixmaps/karvel.xpm)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/karvel.desktop entry)
if(NOT entry MATCHES "\nExec=karvel\n" OR NOT entry MATCHES "\nIcon=karvel\n")
  message(FATAL_ERROR "the desktop entry does not start karvel with its icon:\n${entry}")
endif()
file(REMOVE_RECURSE ${PREFIX})
