# Fetches and unpacks Debian's source package PACKAGE into the folder DEST with apt-get
# source (which needs deb-src entries; scripts/windows.sh adds them), newest version first:
# an archive that lists a version but cannot serve it (this happens with the security
# archive's sources) makes it fall back to the next one. The unpacked tree is moved to
# DEST/source, the version written to DEST/version.
#
#   cmake -DPACKAGE=tcl8.6 -DDEST=/path -P fetch_debian_source.cmake
if(EXISTS "${DEST}/source" AND EXISTS "${DEST}/version")
  return()
endif()
execute_process(COMMAND apt-cache showsrc ${PACKAGE} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "apt-cache showsrc ${PACKAGE} failed: no deb-src entries?")
endif()
string(REGEX MATCHALL "\nVersion: [^\n]+" lines "\n${listing}")
set(versions "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\nVersion: " "" version "${line}")
  list(APPEND versions "${version}")
endforeach()
list(REMOVE_DUPLICATES versions)
list(SORT versions COMPARE NATURAL ORDER DESCENDING)
if(NOT versions)
  message(FATAL_ERROR "apt-cache showsrc lists no version of ${PACKAGE}")
endif()

foreach(version IN LISTS versions)
  file(REMOVE_RECURSE "${DEST}")
  file(MAKE_DIRECTORY "${DEST}")
  execute_process(COMMAND apt-get source -qq "${PACKAGE}=${version}" WORKING_DIRECTORY "${DEST}"
                  RESULT_VARIABLE rc)
  file(GLOB unpacked LIST_DIRECTORIES true "${DEST}/${PACKAGE}-*")
  list(FILTER unpacked EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
  if(rc EQUAL 0 AND unpacked)
    list(GET unpacked 0 tree)
    file(RENAME "${tree}" "${DEST}/source")
    file(WRITE "${DEST}/version" "${version}\n")
    return()
  endif()
  message(STATUS "apt-get source ${PACKAGE}=${version} failed; trying an older version")
endforeach()
message(FATAL_ERROR "apt-get source ${PACKAGE} failed for every listed version")
