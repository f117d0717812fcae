# The Debian package, unpacked into a fresh root: it holds the programs, the
# converter, the desktop entry and the icon, and the unpacked karvel finds
# the converter beside itself: Convert and Rename on two profiles written by
# the unpacked karvel-cli leaves them converted.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${errors}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(cpack --config ${BUILD}/CPackConfig.cmake -G DEB -B ${WORK}/package)
file(GLOB packages ${WORK}/package/karvel_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${packages}")
endif()
run(dpkg-deb -f ${packages} Package Depends)
if(NOT run_output MATCHES "Package: karvel\n" OR NOT run_output MATCHES "Depends: .*libgdal")
  message(FATAL_ERROR "the package does not name itself or its libraries:\n${run_output}")
endif()

set(root ${WORK}/root)
run(dpkg-deb -x ${packages} ${root})
foreach(file usr/bin/karvel usr/bin/karvel-cli usr/bin/Formex.exe usr/share/applications/karvel.desktop
        usr/share/pixmaps/karvel.xpm)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "${file} is not in the package")
  endif()
endforeach()

run(${root}/usr/bin/karvel-cli demo ${WORK}/demo)
file(WRITE ${WORK}/convert.script "click 1\n"
     "click 1147\nfiles c:\\raw\\FILE____001.DZT\nclick 1007\nfiles c:\\raw\\FILE____002.DZT\nclick 1148\n"
     "click 1150\nclick 1\n")
# Only the unpacked program's own folder can supply the converter.
run(${CMAKE_COMMAND} -E env --unset=KARVEL_CONVERTER_DIR KARVEL_DRIVES=${WORK}/demo/drives
    ${root}/usr/bin/karvel --script ${WORK}/convert.script)
foreach(n 101 102)
  file(GLOB converted ${WORK}/demo/drives/c/GPR_Data/[Ff][Ii][Ll][Ee]${n}.[Dd][Zz][Tt])
  if(NOT converted)
    message(FATAL_ERROR "profile ${n} was not converted; the program said:\n${run_output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
